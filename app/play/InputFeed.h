#pragma once
// The window's keyboard, mouse and touches, fed into the player's input (TouchInput) through
// the same calls the console's `input` commands use. Keys go by name ("W", "Space",
// "LeftCtrl"); data/input.json says what they stand for. The mouse is pointer 0 (while its
// left button is down), each finger a pointer from 1 up.
#include <cstdint>
#include <map>

union SDL_Event;

namespace ish {

class Engine;

class InputFeed {
 public:
  void Handle(Engine& e, const SDL_Event& ev);

 private:
  int FingerPointer(int64_t finger, bool add);
  std::map<int64_t, int> fingers_;  // SDL finger id -> pointer id
  bool mouseDown_ = false;
};

}  // namespace ish
