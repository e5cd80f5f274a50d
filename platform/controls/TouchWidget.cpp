/*
 * Gives on-screen controls their touch area and ties their input to their enabled state. Enabling
 * registers the widget with the input module; disabling removes it and releases all it holds under
 * its source name.
 */
#include "platform/controls/TouchWidget.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "platform/controls/TouchInput.h"

namespace ish {

ISH_COMPONENT(TouchWidget)

void TouchWidget::Bind(TypeBuilder<TouchWidget>&) {}

bool TouchWidget::Touchable() const { return isActiveAndEnabled() && Canvas::Shown(gameObject()); }

UiRect TouchWidget::ScreenRect(Vec2 screenPixels) const {
  if (const auto* rt = GetComponent<RectTransform>()) return rt->ScreenRect(screenPixels);
  return {{0, 0}, screenPixels};  // no rectangle: the whole screen
}

bool TouchWidget::ContainsPixel(Vec2 screenPixels, Vec2 pixel) const { return ScreenRect(screenPixels).Contains(pixel); }

const std::string& TouchWidget::source() const {
  // Built on first use from the object's address, which differs between live widgets. The copy
  // constructor leaves source_ out, so a copy gets its own name.
  if (source_.empty()) source_ = "widget#" + std::to_string(reinterpret_cast<uintptr_t>(this));
  return source_;
}

void TouchWidget::LetGo(TouchInput& in) { in.ReleaseSource(source()); }

void TouchWidget::OnEnable() { InputOf(engine()).AddWidget(*this); }

void TouchWidget::OnDisable() {
  TouchInput& in = InputOf(engine());
  in.RemoveWidget(*this);
  LetGo(in);
}

}  // namespace ish
