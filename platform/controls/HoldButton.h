#pragma once
// An on-screen button held while a finger is down on it: it holds the input button `button`
// and/or the key `key` (the key panel's keys), and runs its bound calls on press and release.
// A finger that slides off it, or that it loses when hidden, releases it. Code may hold it too
// (SetPressed), as the nitro does with the gas pedal, and so may a keyboard key (`hotKey`), so
// a desktop player reaches the same on-screen button.
#include <set>
#include <string>

#include "engine/core/BoundCall.h"
#include "platform/controls/TouchWidget.h"

namespace ish {

class HoldButton : public TouchWidget {
 public:
  std::string button;  ///< input button held; empty: none
  std::string key;     ///< key held (key names as data/input.json); empty: none
  std::string hotKey;  ///< keyboard key that holds the button while it is down; empty: none
  BoundCalls onPress;
  BoundCalls onRelease;

  // Held by a finger or by code.
  bool pressed() const { return !fingers_.empty() || byCode_ || byKey_; }
  // Holds or lets go from code, independently of fingers.
  void SetPressed(bool on);

  void PointerDown(TouchInput& in, int id, Vec2 pixel) override;
  void PointerMove(TouchInput& in, int id, Vec2 pixel) override;
  void PointerUp(TouchInput& in, int id, Vec2 pixel) override;
  void LetGo(TouchInput& in) override;
  void Update() override;

  static void Bind(TypeBuilder<HoldButton>& b);

 private:
  void Changed(TouchInput& in, bool was);
  std::set<int> fingers_;
  bool byCode_ = false;
  bool byKey_ = false;
};

}  // namespace ish
