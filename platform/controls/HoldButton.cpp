/*
 * Merges three ways of holding a button, namely fingers, code and a keyboard key, into one pressed
 * state. Handlers note the state, alter their own source and let a shared method compare before
 * and after. Only a real change reaches the input system and the bound calls.
 */
#include "platform/controls/HoldButton.h"

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "platform/controls/InputKeys.h"
#include "platform/controls/TouchInput.h"

namespace ish {

ISH_COMPONENT(HoldButton)

void HoldButton::Bind(TypeBuilder<HoldButton>& b) {
  b.Base<TouchWidget>()
      .Field("button", &HoldButton::button)
      .Field("key", &HoldButton::key)
      .Field("hotKey", &HoldButton::hotKey)
      .Field("onPress", &HoldButton::onPress)
      .Field("onRelease", &HoldButton::onRelease)
      .Method("SetPressed", &HoldButton::SetPressed)
      .Method("pressed", &HoldButton::pressed);
}

// With a finger down and code holding too, lifting the finger changes nothing here; the release
// comes when code lets go as well. The caller must read the old state before altering a source.
void HoldButton::Changed(TouchInput& in, bool was) {
  const bool now = pressed();
  if (now == was) return;
  if (!button.empty()) in.HoldButtonFrom(source(), button, now);
  if (!key.empty()) {
    if (auto k = CanonicalKey(key)) in.HoldKeyFrom(source(), *k, now);
    else engine().log().Error("HoldButton {}: unknown key \"{}\"", gameObject()->Path(), key);
  }
  (now ? onPress : onRelease).Invoke();
}

void HoldButton::SetPressed(bool on) {
  const bool was = pressed();
  byCode_ = on;
  Changed(InputOf(engine()), was);
}

void HoldButton::PointerDown(TouchInput& in, int id, Vec2) {
  const bool was = pressed();
  fingers_.insert(id);
  Changed(in, was);
}

void HoldButton::PointerMove(TouchInput& in, int id, Vec2 pixel) {
  if (!fingers_.count(id) || ContainsPixel(Screen::Size(engine()), pixel)) return;
  const bool was = pressed();
  fingers_.erase(id);  // slid off: released, and sliding back does not press again
  Changed(in, was);
}

void HoldButton::PointerUp(TouchInput& in, int id, Vec2) {
  const bool was = pressed();
  fingers_.erase(id);
  Changed(in, was);
}

void HoldButton::LetGo(TouchInput& in) {
  const bool was = pressed();
  fingers_.clear();
  byCode_ = false;
  byKey_ = false;
  TouchWidget::LetGo(in);
  // The sources are cleared before this, so a bound call that asks for the pressed state already
  // sees it released.
  if (was) onRelease.Invoke();
}

void HoldButton::Update() {
  if (hotKey.empty()) return;
  TouchInput& in = InputOf(engine());
  const bool down = in.GetKey(hotKey);
  // Acts only when the key goes down or up, not on every frame it is held.
  if (down == byKey_) return;
  const bool was = pressed();
  byKey_ = down;
  Changed(in, was);
}

}  // namespace ish
