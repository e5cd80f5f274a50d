/*
 * Turns a font file into one texture of glyphs and draws text as quads cut from it. Load bakes the
 * glyphs at a single height, adds a white block and uploads the result, so it needs a current GL
 * context. Width and Draw then decode the text, look up each character and scale the baked
 * measures to the wanted size. Before a font is loaded they return 0 and draw nothing.
 */
#include "engine/render/window/Font.h"

#include <GL/gl.h>
#include <stb_truetype.h>

#include "engine/render/window/UiBatch.h"

#include <fstream>
#include <iterator>

namespace ish::gl {

namespace {
constexpr int kBakeHeight = 64;
constexpr int kAtlas = 1024;
constexpr int kWhite = 4;  // texels a side of the white block
constexpr unsigned kFirst = 32, kCount = 224;  // printable ASCII and Latin-1

const stbtt_bakedchar* Glyphs(const std::vector<unsigned char>& raw) {
  return reinterpret_cast<const stbtt_bakedchar*>(raw.data());
}
bool Baked(unsigned cp) { return cp >= kFirst && cp < kFirst + kCount; }
}  // namespace

std::vector<unsigned> DecodeUtf8(const std::string& s) {
  std::vector<unsigned> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of bytes to follow. For C3 A9, extra is 1, the
    // mask 0x1f leaves 3, and (3 << 6) | 0x29 is 233, an e with an acute accent.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A stray continuation byte or a sequence cut off by the end of the string becomes one '?',
    // and only that byte is skipped, so the loop always advances.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
      out.push_back('?');
      ++i;
      continue;
    }
    unsigned cp = extra == 0 ? c : c & (0x3fu >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      ok = ok && (n >> 6) == 2;
      cp = (cp << 6) | (n & 0x3fu);
    }
    out.push_back(ok ? cp : '?');
    // After a bad sequence only the lead byte is passed over, so a valid character right behind it
    // is still read.
    i += ok ? static_cast<size_t>(extra) + 1 : 1;
  }
  return out;
}

// The GL context that made the texture must still be current here.
Font::~Font() {
  if (texture_) glDeleteTextures(1, &texture_);
}

bool Font::Load(const std::filesystem::path& file, std::string& err) {
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> ttf{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (ttf.empty()) {
    err = "cannot read font " + file.string();
    return false;
  }
  std::vector<unsigned char> alpha(static_cast<size_t>(kAtlas) * kAtlas);
  chars_.assign(sizeof(stbtt_bakedchar) * kCount, 0);
  auto* glyphs = reinterpret_cast<stbtt_bakedchar*>(chars_.data());
  const int usedRows = stbtt_BakeFontBitmap(ttf.data(), 0, kBakeHeight, alpha.data(), kAtlas, kAtlas, kFirst, kCount, glyphs);
  // stb returns the first unused row, or zero or less when not all glyphs fit. The white block
  // takes rows 1020 to 1023, so a result of 1021 is refused as well.
  if (usedRows <= 0 || usedRows > kAtlas - kWhite) {
    err = "cannot bake font " + file.string();
    return false;
  }
  // A white block in the free bottom rows, so plain fills are drawn with the text's texture.
  for (int y = kAtlas - kWhite; y < kAtlas; ++y)
    for (int x = kAtlas - kWhite; x < kAtlas; ++x) alpha[static_cast<size_t>(y) * kAtlas + static_cast<size_t>(x)] = 255;
  // The middle of the block, 1022 / 1024, so linear filtering blends white texels only.
  white_ = {(kAtlas - kWhite * 0.5f) / kAtlas, (kAtlas - kWhite * 0.5f) / kAtlas};
  stbtt_fontinfo info;
  if (stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Font units to fractions of the text height: with ascent 1500 and descent -500, s is 64 /
    // 2000 / 64 = 0.0005 and ascent_ is 0.75. Descent is negative, hence the subtraction below.
    float s = stbtt_ScaleForPixelHeight(&info, kBakeHeight) / kBakeHeight;
    ascent_ = static_cast<float>(ascent) * s;
    lineHeight_ = static_cast<float>(ascent - descent + gap) * s;
  }
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, kAtlas, kAtlas, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return true;
}

float Font::Width(const std::string& line, float px) const {
  if (!loaded()) return 0;
  float w = 0;
  // Characters outside the baked range are measured as '?', just as Draw shows them. That includes
  // a line break, so pass one line at a time.
  for (unsigned cp : DecodeUtf8(line)) w += Glyphs(chars_)[Baked(cp) ? cp - kFirst : '?' - kFirst].xadvance;
  return w * px / kBakeHeight;
}

void Font::Draw(const std::string& line, float x, float y, float px, Color c, UiBatch& out) const {
  if (!loaded()) return;
  const float s = px / kBakeHeight;
  float penX = 0, penY = 0;  // in baked pixels, y down as stb bakes it
  for (unsigned cp : DecodeUtf8(line)) {
    stbtt_aligned_quad q;
    // This call also moves penX on to the next glyph. The pen stays in baked pixels and is scaled
    // afterwards, so stb's rounding to whole pixels shrinks with small text.
    stbtt_GetBakedQuad(Glyphs(chars_), kAtlas, kAtlas, static_cast<int>(Baked(cp) ? cp - kFirst : '?' - kFirst),
                       &penX, &penY, &q, 1);
    // Screen y points up; the baked quad's y points down from the baseline.
    float x0 = x + q.x0 * s, x1 = x + q.x1 * s, y0 = y - q.y0 * s, y1 = y - q.y1 * s;
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const Vec2 uv[4] = {{q.s0, q.t0}, {q.s1, q.t0}, {q.s1, q.t1}, {q.s0, q.t1}};
    out.Quad(corners, uv, c, texture_);
  }
}

}  // namespace ish::gl
