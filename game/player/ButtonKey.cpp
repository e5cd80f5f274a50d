/*
 * Checks each frame whether its key went down and then presses the Button beside it; an empty key
 * is rejected before input is asked.
 */
#include "game/player/ButtonKey.h"

#include "engine/ui/Button.h"
#include "platform/controls/TouchInput.h"

namespace ish {

ISH_COMPONENT(ButtonKey)

void ButtonKey::Bind(TypeBuilder<ButtonKey>& b) { b.Field("key", &ButtonKey::key); }

void ButtonKey::Update() {
  if (key.empty() || !InputOf(engine()).GetKeyDown(key)) return;
  if (Button* b = GetComponent<Button>()) b->Press();
}

}  // namespace ish
