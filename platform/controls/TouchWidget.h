#pragma once
// Base of the on-screen controls a canvas places (joystick, touch pad, hold button). The
// widget's RectTransform is its touch area; a finger that goes down inside it belongs to the
// widget until it comes up. A widget that is hidden or switched off lets go of everything.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace ish {

class TouchInput;

class TouchWidget : public Component {
 public:
  TouchWidget() = default;
  TouchWidget(const TouchWidget& o) : Component(o) {}

  // Active, enabled and on a shown canvas.
  bool Touchable() const;
  bool ContainsPixel(Vec2 screenPixels, Vec2 pixel) const;
  // The widget's area in screen pixels (origin bottom-left).
  UiRect ScreenRect(Vec2 screenPixels) const;

  virtual void PointerDown(TouchInput& in, int id, Vec2 pixel) = 0;
  virtual void PointerMove(TouchInput& in, int id, Vec2 pixel) = 0;
  virtual void PointerUp(TouchInput& in, int id, Vec2 pixel) = 0;
  // Forget every finger and go back to rest; the input has already dropped the pointers.
  virtual void LetGo(TouchInput& in);

  void OnEnable() override;
  void OnDisable() override;

  static void Bind(TypeBuilder<TouchWidget>& b);

 protected:
  // The name this widget holds buttons and pushes axes under.
  const std::string& source() const;

 private:
  mutable std::string source_;
};

}  // namespace ish
