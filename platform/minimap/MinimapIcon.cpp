/*
 * Ties an object's minimap icon to the component being enabled, looking the map up anew each time
 * and doing nothing when there is none.
 */
#include "platform/minimap/MinimapIcon.h"

#include "engine/core/Engine.h"
#include "platform/minimap/Minimap.h"

namespace ish {

ISH_COMPONENT(MinimapIcon)

void MinimapIcon::Bind(TypeBuilder<MinimapIcon>& b) { b.Field("sprite", &MinimapIcon::sprite); }

Minimap* MinimapIcon::Map() const { return engine().FindObjectOfType<Minimap>(); }

void MinimapIcon::OnEnable() {
  Minimap* map = Map();
  if (!map) return;
  if (map->HasIcon(gameObject())) map->ShowIcon(gameObject());
  else map->AddIcon(gameObject());
}

void MinimapIcon::OnDisable() {
  // Hides rather than removes, so the next enable finds the entry and shows it.
  if (Minimap* map = Map()) map->HideIcon(gameObject());
}

}  // namespace ish
