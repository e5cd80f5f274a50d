/*
 * Polls the button on its own object in every late update and mirrors it on the lock icon, so code
 * that opens levels only has to flip interactable. The hint is separate and appears only when
 * ShowLockedHint is called.
 */
#include "game/frontend/LockedLevelButton.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"

namespace ish {

ISH_COMPONENT(LockedLevelButton)

void LockedLevelButton::Bind(TypeBuilder<LockedLevelButton>& b) {
  b.Field("lockIcon", &LockedLevelButton::lockIcon)
      .Field("hint", &LockedLevelButton::hint)
      .Method("ShowLockedHint", &LockedLevelButton::ShowLockedHint);
}

void LockedLevelButton::LateUpdate() {
  const Button* button = GetComponent<Button>();
  GameObject* icon = lockIcon.get();
  if (!button || !icon) return;
  const bool locked = !button->interactable;
  // Switches the icon only when its state differs, sparing a SetActive call on every frame.
  if (icon->activeSelf() != locked) icon->SetActive(locked);
}

void LockedLevelButton::ShowLockedHint() {
  GameObject* h = hint.get();
  if (!h) return;
  // Shown again from hidden, so its hide timer starts over with every press.
  h->SetActive(false);
  h->SetActive(true);
}

}  // namespace ish
