#include "engine/physics/PoseSource.h"

#include <cstddef>

#include "engine/core/GameObject.h"

namespace ish {

namespace {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(Transform, localPosition) == 0 && offsetof(Transform, localRotation) == 12 &&
              offsetof(Transform, localScale) == 28 && sizeof(Vec3) == 12 && sizeof(Quat) == 16);
#pragma GCC diagnostic pop

// Nonzero where the bits differ, as SameBits field by field: -0 and 0 differ, a NaN equals itself.
inline uint64_t Differs(const Transform& x, const uint64_t (&kept)[5]) {
  uint64_t now[5];
  std::memcpy(now, &x, sizeof now);  // the locals lead the object
  return (now[0] ^ kept[0]) | (now[1] ^ kept[1]) | (now[2] ^ kept[2]) | (now[3] ^ kept[3]) | (now[4] ^ kept[4]);
}
}  // namespace

bool PoseSource::Holds(const Transform& t) const {
  const Level* l = levels_.data();
  const Level* const end = l + levels_.size();
  for (const GameObject* g = t.gameObject(); g; g = g->parent(), ++l) {
    if (l == end) return false;
    const Transform& x = g->transform();
    if (l->transform != &x || Differs(x, l->local)) return false;
  }
  return l == end && !levels_.empty();
}

void PoseSource::Note(const Transform& t) {
  levels_.clear();
  for (const GameObject* g = t.gameObject(); g; g = g->parent()) {
    const Transform& x = g->transform();
    Level& l = levels_.emplace_back();
    l.transform = &x;
    std::memcpy(l.local, &x, kLocalBytes);
  }
}

}  // namespace ish
