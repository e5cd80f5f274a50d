/*
 * Each enabling schedules HidePanel by name after hidetime, and HidePanel deactivates the object,
 * so the next showing starts a new wait.
 */
#include "game/gameplay/hideinfopanel.h"

#include "engine/core/Engine.h"

namespace ish {

ISH_COMPONENT(hideinfopanel)

void hideinfopanel::Bind(TypeBuilder<hideinfopanel>& b) {
  b.Field("hidetime", &hideinfopanel::hidetime).Method("HidePanel", &hideinfopanel::HidePanel);
}

void hideinfopanel::OnEnable() { Invoke("HidePanel", hidetime); }

void hideinfopanel::HidePanel() { gameObject()->SetActive(false); }

}  // namespace ish
