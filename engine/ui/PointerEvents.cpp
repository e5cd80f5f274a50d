/*
 * Tracks whether an element is held: PointerDown and PointerUp pass the same Touchable test,
 * update pressed_ and then run their bound calls, while disabling clears the flag without running
 * any.
 */
#include "engine/ui/PointerEvents.h"

#include "engine/ui/Canvas.h"

namespace ish {

ISH_COMPONENT(PointerEvents)

void PointerEvents::Bind(TypeBuilder<PointerEvents>& b) {
  b.Field("onPointerDown", &PointerEvents::onPointerDown)
      .Field("onPointerUp", &PointerEvents::onPointerUp)
      .Method("PointerDown", &PointerEvents::PointerDown)
      .Method("PointerUp", &PointerEvents::PointerUp)
      .Method("isPressed", &PointerEvents::isPressed);
}

bool PointerEvents::Touchable() const { return isActiveAndEnabled() && Canvas::Shown(gameObject()); }

bool PointerEvents::PointerDown() {
  if (!Touchable()) return false;
  // Set before the calls run, so a bound call that asks isPressed already sees the new state.
  pressed_ = true;
  onPointerDown.Invoke();
  return true;
}

bool PointerEvents::PointerUp() {
  if (!Touchable()) return false;
  pressed_ = false;
  onPointerUp.Invoke();
  return true;
}

// A finger held on an element that vanishes can no longer lift off it.
void PointerEvents::OnDisable() { pressed_ = false; }

}  // namespace ish
