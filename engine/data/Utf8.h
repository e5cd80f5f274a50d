#pragma once
// UTF-8 as outside text (keys, addresses, console lines) must be: well formed, no overlong
// forms, no surrogates, nothing past U+10FFFF.
#include <cstdint>
#include <string>

namespace ish::utf8 {

// Reads the code point at `i` and moves past it. False (and `i` unchanged) when malformed.
bool Next(const std::string& s, size_t& i, uint32_t& cp);
bool Valid(const std::string& s);

}  // namespace ish::utf8
