#pragma once
// A look area: a finger dragged across it turns the view by the drag (TouchInput::look),
// in screen pixels times `sensitivity`, up by default.
#include "platform/controls/TouchWidget.h"

namespace ish {

class TouchPad : public TouchWidget {
 public:
  float sensitivity = 1;  ///< look units per pixel dragged; default 1

  void PointerDown(TouchInput& in, int id, Vec2 pixel) override;
  void PointerMove(TouchInput& in, int id, Vec2 pixel) override;
  void PointerUp(TouchInput& in, int id, Vec2 pixel) override;
  void LetGo(TouchInput& in) override;

  static void Bind(TypeBuilder<TouchPad>& b);

 private:
  int finger_ = -1;
  Vec2 last_;
};

}  // namespace ish
