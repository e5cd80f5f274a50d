/*
 * Records the local values a world pose was made from, so a later check can tell whether the pose
 * still holds. PoseSource copies the whole parent chain per object; PoseTree shares one node per
 * parent, and a changed stamp tells those below that it was noted anew.
 */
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
}  // namespace

void PoseSource::Note(const Transform& t) {
  levels_.clear();
  for (const GameObject* g = t.gameObject(); g; g = g->parent()) {
    const Transform& x = g->transform();
    Level& l = levels_.emplace_back();
    l.transform = &x;
    std::memcpy(l.local, &x, kLocalBytes);
  }
}

// ParentHolds can call back here, so the check climbs until a level fails, the root is reached or
// a node was already checked this pass.
bool PoseTree::Check(Node& n) {
  n.held = n.stamp != 0 && !LocalsDiffer(*n.transform, n.local) && ParentHolds(n.parent, n.parentStamp, *n.transform);
  n.pass = pass_;
  return n.held;
}

PoseTree::Node& PoseTree::Refresh(const Transform& t) {
  std::unique_ptr<Node>& slot = nodes_[&t];
  if (!slot) {
    slot = std::make_unique<Node>();
    slot->transform = &t;
  }
  Node& n = *slot;
  if (Valid(n)) return n;
  const GameObject* p = t.gameObject()->parent();
  // The parent is refreshed first, because the stamp copied next must be its current one.
  n.parent = p ? &Refresh(p->transform()) : nullptr;
  n.parentStamp = n.parent ? n.parent->stamp : 0;
  std::memcpy(n.local, &t, sizeof n.local);
  // Children and sources noted under the old stamp stop holding from here on.
  n.stamp = ++stamps_;
  n.pass = pass_;
  n.held = true;
  return n;
}

void PoseTree::Note(Source& s, const Transform& t) {
  s.transform_ = &t;
  std::memcpy(s.local_, &t, sizeof s.local_);
  const GameObject* p = t.gameObject()->parent();
  s.parent_ = p ? &Refresh(p->transform()) : nullptr;
  s.parentStamp_ = s.parent_ ? s.parent_->stamp : 0;
}

}  // namespace ish
