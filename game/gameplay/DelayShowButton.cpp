/*
 * Hides the object in Start and lets a timed call to ShowOk bring it back; with no object set,
 * both steps do nothing.
 */
#include "game/gameplay/DelayShowButton.h"

#include "engine/core/Engine.h"

namespace ish {

ISH_COMPONENT(DelayShowButton)

void DelayShowButton::Bind(TypeBuilder<DelayShowButton>& b) {
  b.Field("ok", &DelayShowButton::ok).Field("time", &DelayShowButton::time).Method("ShowOk", &DelayShowButton::ShowOk);
}

void DelayShowButton::Start() {
  if (GameObject* g = ok.get()) g->SetActive(false);
  Invoke("ShowOk", time);
}

void DelayShowButton::ShowOk() {
  if (GameObject* g = ok.get()) g->SetActive(true);
}

}  // namespace ish
