#pragma once
// The key names the game knows: letters "A".."Z", digits "0".."9", "Space", "LeftCtrl", the
// arrows "Up" "Down" "Left" "Right", and a few more. Data files and the console use them.
#include <optional>
#include <string>
#include <vector>

namespace ish {

// The canonical spelling of a key name, matched without regard to case ("space" -> "Space"),
// or nothing when no key has that name.
std::optional<std::string> CanonicalKey(const std::string& name);
const std::vector<std::string>& KeyNames();

}  // namespace ish
