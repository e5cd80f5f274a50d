/*
 * Converts a finger's offset from the stick's centre into two axis pushes, held under the widget's
 * source name. The first finger down owns the stick, and its release goes through LetGo, which
 * centres the stick and drops both pushes.
 */
#include "platform/controls/VirtualJoystick.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "platform/controls/TouchInput.h"

namespace ish {

ISH_COMPONENT(VirtualJoystick)

void VirtualJoystick::Bind(TypeBuilder<VirtualJoystick>& b) {
  b.Base<TouchWidget>()
      .Field("horizontalAxis", &VirtualJoystick::horizontalAxis)
      .Field("verticalAxis", &VirtualJoystick::verticalAxis)
      .Field("radius", &VirtualJoystick::radius)
      .Field("value", &VirtualJoystick::value);
}

void VirtualJoystick::Push(TouchInput& in, Vec2 pixel) {
  const Vec2 screen = Screen::Size(engine());
  const UiRect r = ScreenRect(screen);
  float px = radius;
  if (px > 0) {
    // The radius is in layout units, so the canvas scale turns it into pixels: 50 at scale 2 is
    // 100 pixels.
    const Canvas* c = Canvas::Enclosing(gameObject());
    px *= c ? c->ScaleFactor(screen) : 1.0f;
  } else {
    px = std::min(r.size.x, r.size.y) * 0.5f;
  }
  // The floor of 1 pixel avoids dividing by zero on an empty rectangle. With px 100, an offset of
  // (120, 160) gives (1.2, 1.6), length 2, cut to (0.6, 0.8).
  Vec2 d = (pixel - r.center()) * (1.0f / std::max(px, 1.0f));
  if (float len = d.Length(); len > 1) d = d * (1.0f / len);  // a round stick: no faster diagonals
  value = d;
  in.SetAxisFrom(source(), horizontalAxis, d.x);
  in.SetAxisFrom(source(), verticalAxis, d.y);
}

void VirtualJoystick::PointerDown(TouchInput& in, int id, Vec2 pixel) {
  if (finger_ >= 0) return;  // a second finger on the stick does not take it over
  finger_ = id;
  Push(in, pixel);
}

void VirtualJoystick::PointerMove(TouchInput& in, int id, Vec2 pixel) {
  if (id == finger_) Push(in, pixel);
}

void VirtualJoystick::PointerUp(TouchInput& in, int id, Vec2) {
  if (id == finger_) LetGo(in);
}

void VirtualJoystick::LetGo(TouchInput& in) {
  finger_ = -1;
  value = {};
  TouchWidget::LetGo(in);
}

}  // namespace ish
