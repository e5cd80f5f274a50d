/*
 * Turns PNG files and a computed dot into mipmapped GL textures. Get looks in the cache first,
 * then loads, flips and uploads the image, and remembers the result under its name, even a
 * failure. The cache owns the texture ids, so it must be destroyed while the GL context is still
 * current.
 */
#include <GL/gl.h>
#include <stb_image.h>

#include <cmath>

#include "engine/render/window/GlDraw.h"

namespace ish::gl {

namespace {
unsigned Upload(const unsigned char* rgba, int w, int h, bool repeat) {
  unsigned id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Must be set before glTexImage2D, since the mipmaps are built when the base level is given; the
  // minifying filter below needs them.
  glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Textures tile (roads, the guiding line); sprites keep their edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP);
  return id;
}
}  // namespace

Textures::~Textures() {
  for (auto& [name, id] : byName_)
    if (id) glDeleteTextures(1, &id);
  if (dot_) glDeleteTextures(1, &dot_);
}

// An empty name means no texture and is not recorded as missing. A failed name is cached as 0, so
// the disk is tried once per name and a file added later is not picked up.
unsigned Textures::Get(const std::string& name) {
  if (name.empty()) return 0;
  auto it = byName_.find(name);
  if (it != byName_.end()) return it->second;
  unsigned id = 0;
  // Names are asset names, never paths: nothing outside the texture folder is read.
  if (name.find('/') == std::string::npos && name.find('\\') == std::string::npos && name.find("..") == std::string::npos) {
    int w = 0, h = 0, n = 0;
    std::string file = (folder_ / (name + ".png")).string();
    // The final 4 asks for RGBA whatever the file holds, which the size of the flipped copy relies
    // on.
    if (unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4)) {
      // Our sprites are drawn upright; GL's rows run bottom-up.
      std::vector<unsigned char> flipped(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
      // In an image 4 rows high, row 0 goes to row 3 and row 1 to row 2.
      for (int y = 0; y < h; ++y)
        std::copy(px + static_cast<size_t>(y) * static_cast<size_t>(w) * 4, px + static_cast<size_t>(y + 1) * static_cast<size_t>(w) * 4,
                  flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4));
      stbi_image_free(px);
      // rfind from position 0 tests for a prefix: names starting with "Icon" or "Ui" are clamped
      // at their edges, others repeat.
      id = Upload(flipped.data(), w, h, name.rfind("Icon", 0) != 0 && name.rfind("Ui", 0) != 0);
    }
  }
  if (!id) missing_.push_back(name);
  byName_[name] = id;
  return id;
}

// Built on first use and kept for later calls.
unsigned Textures::Dot() {
  if (dot_) return dot_;
  constexpr int kSize = 32;
  std::vector<unsigned char> px(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
      // Alpha is the square of 1 minus the distance from the centre: about 232 at pixel (16, 16),
      // and 0 in the corners, where the distance exceeds 1.
      float a = Clamp01(1 - std::sqrt(dx * dx + dy * dy));
      size_t i = static_cast<size_t>(y * kSize + x) * 4;
      px[i] = px[i + 1] = px[i + 2] = 255;
      px[i + 3] = static_cast<unsigned char>(a * a * 255);
    }
  dot_ = Upload(px.data(), kSize, kSize, false);
  return dot_;
}

}  // namespace ish::gl
