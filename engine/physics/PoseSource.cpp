#include "engine/physics/PoseSource.h"

#include "engine/core/GameObject.h"

namespace ish {

bool PoseSource::Holds(const Transform& t) const {
  size_t i = 0;
  for (const GameObject* g = t.gameObject(); g; g = g->parent(), ++i) {
    if (i == levels_.size()) return false;
    const Level& l = levels_[i];
    const Transform& x = g->transform();
    if (l.transform != &x || !SameBits(l.position, x.localPosition) || !SameBits(l.rotation, x.localRotation) ||
        !SameBits(l.scale, x.localScale))
      return false;
  }
  return i == levels_.size() && i > 0;
}

void PoseSource::Note(const Transform& t) {
  levels_.clear();
  for (const GameObject* g = t.gameObject(); g; g = g->parent()) {
    const Transform& x = g->transform();
    levels_.push_back({&x, x.localPosition, x.localRotation, x.localScale});
  }
}

}  // namespace ish
