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

// The node is the one noted for the live parent of `child`, unchanged since `stamp`.
inline bool PoseTree::ParentHolds(Node* n, uint64_t stamp, const Transform& child) {
  const GameObject* p = child.gameObject()->parent();
  if (!p) return n == nullptr;
  return n && n->transform == &p->transform() && n->stamp == stamp && Valid(*n, p->transform());
}

bool PoseTree::Valid(Node& n, const Transform& t) {
  if (n.pass == pass_) return n.held;
  n.held = n.stamp != 0 && !Differs(t, n.local) && ParentHolds(n.parent, n.parentStamp, t);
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
  if (Valid(n, t)) return n;
  const GameObject* p = t.gameObject()->parent();
  n.parent = p ? &Refresh(p->transform()) : nullptr;
  n.parentStamp = n.parent ? n.parent->stamp : 0;
  std::memcpy(n.local, &t, sizeof n.local);
  n.stamp = ++stamps_;
  n.pass = pass_;
  n.held = true;
  return n;
}

bool PoseTree::Holds(const Source& s, const Transform& t) {
  return s.transform_ == &t && !Differs(t, s.local_) && ParentHolds(s.parent_, s.parentStamp_, t);
}

void PoseTree::Note(Source& s, const Transform& t) {
  s.transform_ = &t;
  std::memcpy(s.local_, &t, sizeof s.local_);
  const GameObject* p = t.gameObject()->parent();
  s.parent_ = p ? &Refresh(p->transform()) : nullptr;
  s.parentStamp_ = s.parent_ ? s.parent_->stamp : 0;
}

}  // namespace ish
