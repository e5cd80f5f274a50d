/*
 * Every press is settled by CanPress: when it holds, onClick runs and Press returns true,
 * otherwise Press returns false.
 */
#include "engine/ui/Button.h"

#include "engine/ui/Canvas.h"

namespace ish {

ISH_COMPONENT(Button)

void Button::Bind(TypeBuilder<Button>& b) {
  b.Field("interactable", &Button::interactable)
      .Field("onClick", &Button::onClick)
      .Field("onBlockedClick", &Button::onBlockedClick)
      .Method("Press", &Button::Press)
      .Method("CanPress", &Button::CanPress);
}

bool Button::CanPress() const {
  return interactable && isActiveAndEnabled() && Canvas::Shown(gameObject());
}

bool Button::Press() {
  if (!CanPress()) {
    // CanPress gives one false for several causes, so the visibility tests are repeated to single
    // out a shown button that is merely not interactable.
    if (!interactable && isActiveAndEnabled() && Canvas::Shown(gameObject())) onBlockedClick.Invoke();
    return false;
  }
  onClick.Invoke();
  return true;
}

}  // namespace ish
