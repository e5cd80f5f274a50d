#pragma once
// One TrueType font baked once into an alpha texture; draws single-size lines of text.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace ish::gl {

class UiBatch;

class Font {
 public:
  Font() = default;
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Needs a current GL context. False, with the reason, when the file cannot be read or baked.
  bool Load(const std::filesystem::path& file, std::string& err);
  bool loaded() const { return texture_ != 0; }

  // Width in pixels of a line drawn `pixelHeight` tall.
  float Width(const std::string& line, float pixelHeight) const;
  // Height of one line (ascent to descent plus the gap).
  float LineHeight(float pixelHeight) const { return pixelHeight * lineHeight_; }
  // Queues a line with its baseline-start at (x, y).
  void Draw(const std::string& line, float x, float y, float pixelHeight, Color color, UiBatch& out) const;
  // The atlas texture (0 when not loaded) and a texel of it that is opaque white.
  unsigned texture() const { return texture_; }
  Vec2 whiteTexel() const { return white_; }
  // Ascent above the baseline, for `pixelHeight`.
  float Ascent(float pixelHeight) const { return pixelHeight * ascent_; }

 private:
  unsigned texture_ = 0;
  std::vector<unsigned char> chars_;  // the baked glyph records (stbtt_bakedchar)
  float ascent_ = 0.8f, lineHeight_ = 1.2f;
  Vec2 white_;
};

// Code points of a UTF-8 string; a broken byte reads as '?'.
std::vector<unsigned> DecodeUtf8(const std::string& s);

}  // namespace ish::gl
