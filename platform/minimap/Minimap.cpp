/*
 * Keeps a map from object address to icon, each holding a handle to its object. Lookups go through
 * Find, which trusts an entry only while its handle still yields the object asked about.
 */
#include "platform/minimap/Minimap.h"

namespace ish {

ISH_COMPONENT(Minimap)

void Minimap::Bind(TypeBuilder<Minimap>& b) {
  b.Field("target", &Minimap::target)
      .Field("zoom", &Minimap::zoom)
      .Method("AddIcon", &Minimap::AddIcon)
      .Method("ShowIcon", &Minimap::ShowIcon)
      .Method("HideIcon", &Minimap::HideIcon)
      .Method("RemoveIcon", &Minimap::RemoveIcon);
}

const Minimap::Icon* Minimap::Find(GameObject* marked) const {
  auto it = icons_.find(marked);
  // The key may be a freed address reused by a new object: the handle tells them apart.
  if (it == icons_.end() || it->second.obj.get() != marked) return nullptr;
  return &it->second;
}

void Minimap::AddIcon(GameObject* marked) {
  // Adding an object again replaces its entry, so a hidden icon becomes visible.
  if (marked) icons_[marked] = Icon{marked, true};
}

void Minimap::ShowIcon(GameObject* marked) {
  // Find comes first because indexing the map with an unknown key would insert an empty entry.
  if (Find(marked)) icons_[marked].visible = true;
}

void Minimap::HideIcon(GameObject* marked) {
  if (Find(marked)) icons_[marked].visible = false;
}

void Minimap::RemoveIcon(GameObject* marked) { icons_.erase(marked); }

bool Minimap::HasIcon(GameObject* marked) const { return Find(marked) != nullptr; }

bool Minimap::IconVisible(GameObject* marked) const {
  const Icon* i = Find(marked);
  return i && i->visible;
}

int Minimap::IconCount() const {
  int n = 0;
  // Entries of destroyed objects can remain in the map, so its size is not the answer.
  for (auto& [k, icon] : icons_) n += icon.obj ? 1 : 0;
  return n;
}

}  // namespace ish
