#pragma once
// An on-screen stick: a finger dragged from the stick's centre pushes two axes, up to 1 at
// `radius`; letting go centres it.
#include <string>

#include "platform/controls/TouchWidget.h"

namespace ish {

class VirtualJoystick : public TouchWidget {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  float radius = 0;  ///< layout units of full deflection; 0: half the stick's smaller side

  Vec2 value;  ///< current deflection, each axis in [-1, 1] (for drawing the knob)

  void PointerDown(TouchInput& in, int id, Vec2 pixel) override;
  void PointerMove(TouchInput& in, int id, Vec2 pixel) override;
  void PointerUp(TouchInput& in, int id, Vec2 pixel) override;
  void LetGo(TouchInput& in) override;

  static void Bind(TypeBuilder<VirtualJoystick>& b);

 private:
  void Push(TouchInput& in, Vec2 pixel);
  int finger_ = -1;
};

}  // namespace ish
