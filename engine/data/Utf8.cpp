/*
 * Decodes one code point at a time; the check of a whole string is that same decoder run to the
 * end, so the two agree on what is well formed.
 */
#include "engine/data/Utf8.h"

namespace ish::utf8 {

bool Next(const std::string& s, size_t& i, uint32_t& cp) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    cp = c;
    ++i;
    return true;
  }
  const size_t n = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 0;
  if (n == 0 || i + n > s.size() - 1) return false;
  uint32_t v = c & (0x3Fu >> n);
  for (size_t k = 1; k <= n; ++k) {
    const auto d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) return false;
    v = (v << 6) | (d & 0x3Fu);
  }
  // Indexed by the number of continuation bytes: C0 AF decodes to 0x2F, under the 0x80 that two
  // bytes must reach, so it is refused.
  static constexpr uint32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
  if (v < kLeast[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
  cp = v;
  i += n + 1;
  return true;
}

bool Valid(const std::string& s) {
  uint32_t cp = 0;
  for (size_t i = 0; i < s.size();)
    if (!Next(s, i, cp)) return false;
  return true;
}

}  // namespace ish::utf8
