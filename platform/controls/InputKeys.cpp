/*
 * Holds the list of known key names and maps a name in any letter case to its listed spelling.
 * Other code can then compare keys as plain strings.
 */
#include "platform/controls/InputKeys.h"

#include <algorithm>
#include <cctype>

namespace ish {

const std::vector<std::string>& KeyNames() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (char c = 'A'; c <= 'Z'; ++c) n.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) n.emplace_back(1, c);
    for (int f = 1; f <= 12; ++f) n.push_back("F" + std::to_string(f));
    for (const char* s : {"Space", "Return", "Escape", "Tab", "Backspace", "LeftShift", "RightShift", "LeftCtrl",
                          "RightCtrl", "LeftAlt", "RightAlt", "Up", "Down", "Left", "Right"})
      n.emplace_back(s);
    return n;
  }();
  return names;
}

std::optional<std::string> CanonicalKey(const std::string& name) {
  auto lower = [](std::string s) {
    // Taken as unsigned char because tolower is undefined for negative values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
  };
  const std::string want = lower(name);
  // "leftctrl" gives "LeftCtrl"; an unlisted name gives nothing.
  for (const std::string& k : KeyNames())
    if (lower(k) == want) return k;
  return std::nullopt;
}

}  // namespace ish
