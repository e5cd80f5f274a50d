/*
 * Turns the drag of one finger into look movement, ignoring other fingers until that one lifts;
 * finger_ is -1 while the pad is free.
 */
#include "platform/controls/TouchPad.h"

#include "platform/controls/TouchInput.h"

namespace ish {

ISH_COMPONENT(TouchPad)

void TouchPad::Bind(TypeBuilder<TouchPad>& b) { b.Base<TouchWidget>().Field("sensitivity", &TouchPad::sensitivity); }

void TouchPad::PointerDown(TouchInput&, int id, Vec2 pixel) {
  if (finger_ >= 0) return;
  finger_ = id;
  last_ = pixel;
}

void TouchPad::PointerMove(TouchInput& in, int id, Vec2 pixel) {
  if (id != finger_) return;
  // Each move adds only its own step: from x 100 to 110 at sensitivity 0.5 adds 5.
  in.AddLook((pixel - last_) * sensitivity);
  last_ = pixel;
}

void TouchPad::PointerUp(TouchInput&, int id, Vec2) {
  if (id == finger_) finger_ = -1;
}

void TouchPad::LetGo(TouchInput& in) {
  finger_ = -1;
  TouchWidget::LetGo(in);
}

}  // namespace ish
