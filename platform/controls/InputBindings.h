#pragma once
// Which keys stand for which buttons and axes, as data/input.json says:
//   {"axes": {"Vertical": {"negative": ["S", "Down"], "positive": ["W", "Up"]}},
//    "buttons": {"FireMachineGuns": ["LeftCtrl", "F"]}}
// A key may be bound once; keys are also always reported as themselves.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ish {

struct InputBindings {
  struct Axis {
    std::vector<std::string> negative, positive;  ///< key names
  };
  std::map<std::string, Axis> axes;
  std::map<std::string, std::vector<std::string>> buttons;  ///< button name -> key names

  // Parses `j`; on a fault returns "FILE: PATH: what" and leaves `out` untouched.
  static std::string Parse(const nlohmann::json& j, const std::string& file, InputBindings& out);
  // Reads and parses a file; same error form.
  static std::string Load(const std::filesystem::path& file, InputBindings& out);
};

}  // namespace ish
