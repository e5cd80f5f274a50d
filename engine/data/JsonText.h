#pragma once
// The one way outside JSON is read (data files, settings, console values). Never throws:
// bad syntax, numbers out of range and nesting deep enough to overflow the stack in the
// JSON library's recursive parts (copies, comparisons, printing) all come back as errors.
#include <string>

#include "engine/core/Reflection.h"

namespace ish {

// Deeper than any data we write; shallow enough that recursion over a value stays small.
constexpr int kMaxJsonDepth = 128;

// Parses `text` into `out`. Empty string, or "LABEL:LINE:COL: ..." (LABEL alone when empty).
std::string ParseJsonText(const std::string& text, Json& out, const std::string& label, bool comments = true);

// A value as short text for messages: at most `max` characters, invalid UTF-8 replaced.
std::string JsonExcerpt(const Json& j, size_t max = 80);

}  // namespace ish
