#pragma once
// One change of the player's input at one frame: what the bot (or a recorded run) does to the
// game, through the same doors as a person at the keyboard or the screen.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace ish {

class Engine;

struct InputOp {
  enum class Kind { Axis, Button, Key, Press, Clear, Pointer };
  uint64_t frame = 0;  ///< the engine frame count when it was applied (before the frame ran)
  Kind kind = Kind::Clear;
  std::string name;    ///< axis, button or key name, or the pressed object's path
  float value = 0;     ///< axis value; 1 or 0 for down and up
  int pointer = 0;     ///< a finger's id; its phase ("down", "move", "up") is the name
  float x = 0, y = 0;  ///< a finger's pixel, from the bottom-left

  nlohmann::json ToJson() const;
  // Empty on success; else why the line is not an input change.
  static std::string FromJson(const nlohmann::json& j, InputOp& out);
};

// Applies an op to the game. Empty on success; a refused press or an unknown name says why.
std::string Apply(Engine& e, const InputOp& op);

}  // namespace ish
