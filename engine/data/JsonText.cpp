#include "engine/data/JsonText.h"

#include <exception>

namespace ish {

namespace {
std::string Where(const std::string& text, const std::string& label, size_t byte) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return label + ":" + std::to_string(line) + ":" + std::to_string(col);
}

// Offset of the first bracket past the depth limit, or npos. Strings and comments are skipped
// the way the parser skips them; anything malformed is left for the parser to name.
size_t TooDeepAt(const std::string& t) {
  int depth = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (c == '"') {
      for (++i; i < t.size() && t[i] != '"'; ++i)
        if (t[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < t.size() && t[i + 1] == '/') {
      while (i < t.size() && t[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
      size_t end = t.find("*/", i + 2);
      i = end == std::string::npos ? t.size() : end + 1;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string::npos;
}
}  // namespace

std::string ParseJsonText(const std::string& text, Json& out, const std::string& label, bool comments) {
  if (size_t at = TooDeepAt(text); at != std::string::npos)
    return Where(text, label, at) + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
  try {
    out = Json::parse(text, nullptr, true, comments);
  } catch (const Json::parse_error& e) {
    return Where(text, label, e.byte) + ": JSON syntax error: " + e.what();
  } catch (const Json::out_of_range& e) {
    // 1e309 and beyond. The library names the number, not where it is: the parse is in text
    // order, so its first appearance is the one.
    const std::string what = e.what();
    const size_t close = what.rfind('\'');
    const size_t open = close == std::string::npos || close == 0 ? std::string::npos : what.rfind('\'', close - 1);
    if (open != std::string::npos) {
      const std::string number = what.substr(open + 1, close - open - 1);
      if (size_t at = text.find(number); !number.empty() && at != std::string::npos)
        return Where(text, label, at) + ": the number " + number + " is out of range";
    }
    return label + ": a number out of range: " + what;
  } catch (const std::exception& e) {
    return label + ": cannot be read: " + e.what();
  }
  return {};
}

std::string JsonExcerpt(const Json& j, size_t max) {
  std::string s = j.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (s.size() > max) s = s.substr(0, max) + "...";
  return s;
}

}  // namespace ish
