/*
 * OnEnable and OnDisable both go through SetIcon, which shows or hides the icon this object
 * already has on the minimap.
 */
#include "game/effects/Hide_Minimap_Item.h"

#include "engine/core/Engine.h"
#include "platform/minimap/Minimap.h"

namespace ish {

ISH_COMPONENT(Hide_Minimap_Item)

void Hide_Minimap_Item::Bind(TypeBuilder<Hide_Minimap_Item>&) {}

void Hide_Minimap_Item::SetIcon(bool on) {
  // Looked up on each change instead of being kept, so no pointer to a map can go stale.
  Minimap* map = engine().FindObjectOfType<Minimap>(true);
  if (!map || !map->HasIcon(gameObject())) return;  // an object with no icon has nothing to follow
  if (on) map->ShowIcon(gameObject());
  else map->HideIcon(gameObject());
}

void Hide_Minimap_Item::OnEnable() { SetIcon(true); }
void Hide_Minimap_Item::OnDisable() { SetIcon(false); }

}  // namespace ish
