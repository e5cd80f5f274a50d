/*
 * Mirrors its object's active state onto the companions in iconAds: on at enable, off at disable,
 * with references that resolve to null skipped.
 */
#include "game/effects/OnDisableIcon.h"

#include "engine/core/Engine.h"

namespace ish {

ISH_COMPONENT(OnDisableIcon)

void OnDisableIcon::Bind(TypeBuilder<OnDisableIcon>& b) { b.Field("iconAds", &OnDisableIcon::iconAds); }

void OnDisableIcon::ShowAll(bool on) {
  for (const auto& o : iconAds)
    if (GameObject* g = o.get()) g->SetActive(on);
}

void OnDisableIcon::OnEnable() { ShowAll(true); }
void OnDisableIcon::OnDisable() { ShowAll(false); }

}  // namespace ish
