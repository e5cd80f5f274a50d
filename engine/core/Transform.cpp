#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/LocalBits.h"

namespace ish {

namespace {
// Numbers the poses made, so a child can tell its parent's pose is still the one it used (an
// object made where a destroyed one was gets new numbers). Transforms are read on one thread.
uint64_t NextStamp() {
  thread_local uint64_t last = 0;
  return ++last;
}

// A world point in the frame of a pose: turned back, then unscaled (a zero scale gives 0).
Vec3 IntoFrame(Vec3 position, Quat rotation, Vec3 scale, Vec3 p) {
  Vec3 l = rotation.Inverse() * (p - position);
  return {scale.x != 0 ? l.x / scale.x : 0, scale.y != 0 ? l.y / scale.y : 0, scale.z != 0 ? l.z / scale.z : 0};
}

// Finite and not -0. Under a parent at the origin, unturned and unscaled, the products that
// place a point only add zeros to such a value or multiply it by one, so it comes through them
// to the bit (+0 plus a zero of either sign is +0).
bool Plain(Vec3 v) {
  uint32_t b[3];
  std::memcpy(b, &v, sizeof b);
  auto odd = [](uint32_t x) { return ((x & 0x7f800000u) == 0x7f800000u) | (x == 0x80000000u); };
  return !(odd(b[0]) | odd(b[1]) | odd(b[2]));
}

// The identity pose to the bit; things placed every frame are often kept under a bare grouping
// object.
template <class Pose>
bool Bare(const Pose& pose) {
  static constexpr Pose kIdentity{};
  return std::memcmp(&pose, &kIdentity, sizeof pose) == 0;
}
}  // namespace

// The local values lead a Transform in the order and packing of a Pose, 40 bytes, so both are
// compared as two 16-byte blocks and one of 8.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(Transform, localPosition) == 0 && offsetof(Transform, localRotation) == 12 &&
              offsetof(Transform, localScale) == 28);
#pragma GCC diagnostic pop

inline bool Transform::SameLocal(const Pose& kept) const {
  static_assert(offsetof(Pose, position) == 0 && offsetof(Pose, rotation) == 12 && offsetof(Pose, scale) == 28 &&
                sizeof(Vec3) == 12);
  return LocalsDiffer(this, &kept) == 0;
}

template <bool kPlainUnderIdentity>
void Transform::Refresh(const GameObject* parent) const {
  WorldCache& c = cache_;
  if (c.parent == parent && (!parent || c.parentStamp == parent->transform_.cache_.stamp) &&
      SameLocal(c.local))
    return;
  // The locals lead a Transform laid out as a Pose: one block copy, not ten floats gathered.
  std::memcpy(static_cast<void*>(&c.local), static_cast<const void*>(this), sizeof c.local);
  if (kPlainUnderIdentity) {  // the position is what the product below gives then (see Plain)
    const WorldCache& pc = parent->transform_.cache_;
    const Pose& pw = pc.world;
    c.world.position = localPosition;
    c.world.rotation = pw.rotation * localRotation;
    c.world.scale = Scale(pw.scale, localScale);
    c.parentStamp = pc.stamp;
  } else if (parent) {
    const WorldCache& pc = parent->transform_.cache_;
    const Pose& pw = pc.world;
    c.world.position = pw.position + pw.rotation * Scale(pw.scale, localPosition);
    c.world.rotation = pw.rotation * localRotation;
    c.world.scale = Scale(pw.scale, localScale);
    c.parentStamp = pc.stamp;
  } else {
    c.world = c.local;
    c.parentStamp = 0;
  }
  c.parent = parent;
  c.stamp = NextStamp();
}

// Every level up to the root still holds what its kept pose was made from, under the pose
// of its parent that is kept now: then a pass from the root down would change nothing.
[[gnu::always_inline]] inline bool Transform::Kept() const {  // in World, its one caller
  for (const Transform* t = this;;) {
    const WorldCache& c = t->cache_;
    if (!t->SameLocal(c.local)) return false;
    const GameObject* pg = t->owner_->parent_;
    if (c.parent != pg) return false;
    if (!pg) return true;
    const Transform* p = &pg->transform_;
    if (c.parentStamp != p->cache_.stamp) return false;
    t = p;
  }
}

const Transform::Pose& Transform::World() const {
  if (Kept()) return cache_.world;  // most reads: nothing moved since the last
  return Remake();
}

// From the root down, each level checked (and made again if it changed) before the next.
[[gnu::noinline]] const Transform::Pose& Transform::Remake() const {
  constexpr int kDeep = 32;
  const Transform* chain[kDeep];
  int n = 0;
  const GameObject* above = nullptr;
  for (const Transform* t = this; t; t = t->parent()) {
    if (n == kDeep) {  // deeper than any model: the part above, the same way, first
      t->World();
      above = t->owner_;
      break;
    }
    chain[n++] = t;
  }
  for (int k = n - 1; k >= 0; --k) {
    chain[k]->Refresh(above);
    above = chain[k]->owner_;
  }
  return cache_.world;
}

void Transform::SetPosition(Vec3 pos) {
  const GameObject* p = owner_->parent();
  if (!p) {
    localPosition = pos;
    return;
  }
  // World() with its kept case in line, as below: these place things every step.
  const Transform& pa = p->transform_;
  const Pose& pt = pa.Kept() ? pa.cache_.world : pa.Remake();
  localPosition = Bare(pt) && Plain(pos) ? pos : IntoFrame(pt.position, pt.rotation, pt.scale, pos);
}

void Transform::SetRotation(Quat q) {
  const GameObject* p = owner_->parent();
  localRotation = p ? (p->transform().World().rotation.Inverse() * q).Normalized() : q.Normalized();
}

void Transform::SetPositionAndRotation(Vec3 pos, Quat q) {
  const GameObject* p = owner_->parent();
  if (!p) {
    localPosition = pos;
    localRotation = q.Normalized();
    return;
  }
  const Transform& pa = p->transform_;
  const Pose& pt = pa.Kept() ? pa.cache_.world : pa.Remake();
  const bool plain = Bare(pt) && Plain(pos);
  localPosition = plain ? pos : IntoFrame(pt.position, pt.rotation, pt.scale, pos);
  localRotation = (pt.rotation.Inverse() * q).Normalized();
  // The parent's pose is at hand and kept: make this one now, as the next read would, so that
  // read finds it kept instead of walking the chain again.
  if (plain) Refresh<true>(p);
  else Refresh(p);
}

Vec3 Transform::lossyScale() const {
  if (!owner_->parent()) return localScale;
  return World().scale;
}

void Transform::Translate(Vec3 d, bool worldSpace) {
  SetPosition(position() + (worldSpace ? d : rotation() * d));
}

void Transform::Rotate(Vec3 e, bool worldSpace) {
  Quat r = Quat::Euler(e);
  if (worldSpace) SetRotation(r * rotation());
  else localRotation = (localRotation * r).Normalized();
}

void Transform::LookAt(Vec3 target, Vec3 up) {
  Vec3 d = target - position();
  if (d.SqrMagnitude() > 1e-12f) SetRotation(Quat::LookRotation(d, up));
}

Vec3 Transform::TransformPoint(Vec3 p) const {
  const Pose& w = World();
  return w.position + w.rotation * Scale(w.scale, p);
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
  const Pose& w = World();
  return IntoFrame(w.position, w.rotation, w.scale, p);
}

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

int Transform::childCount() const { return static_cast<int>(owner_->children().size()); }

Transform* Transform::GetChild(int i) const {
  auto& ch = owner_->children();
  if (i < 0 || i >= static_cast<int>(ch.size())) return nullptr;
  return &ch[static_cast<size_t>(i)]->transform();
}

Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    Transform* next = nullptr;
    for (auto& c : cur->owner_->children()) {
      if (c->name == part) {
        next = &c->transform();
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
  GameObject* p = owner_->parent();
  const auto& list = p ? p->children() : owner_->scene()->roots();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == owner_) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto& list = owner_->parent_ ? owner_->parent_->children_ : owner_->scene_->roots_;
  int cur = GetSiblingIndex();
  auto item = std::move(list[static_cast<size_t>(cur)]);
  list.erase(list.begin() + cur);
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, std::move(item));
  owner_->engine_->OrderChanged();
}

void Transform::SetAsLastSibling() {
  auto& list = owner_->parent_ ? owner_->parent_->children_ : owner_->scene_->roots_;
  SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

Transform& Transform::root() {
  GameObject* g = owner_;
  while (g->parent()) g = g->parent();
  return g->transform();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* self = owner_;
  GameObject* np = newParent ? newParent->gameObject() : nullptr;
  if (np == self->parent_) return;
  for (GameObject* a = np; a; a = a->parent_)
    if (a == self) return;  // would make a cycle
  if (self->destroying_ || (np && np->destroying_)) {
    // Its teardown is under way (a hook of the dying tree moving it): it goes with the tree.
    self->engine().log().Warn("SetParent: {} is being destroyed and stays where it is", self->Path());
    return;
  }
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();

  auto& from = self->parent_ ? self->parent_->children_ : self->scene_->roots_;
  std::unique_ptr<GameObject> holder;
  for (auto it = from.begin(); it != from.end(); ++it) {
    if (it->get() == self) {
      holder = std::move(*it);
      from.erase(it);
      break;
    }
  }
  Scene* scene = np ? np->scene_ : self->scene_;
  if (np) np->children_.push_back(std::move(holder));
  else scene->roots_.push_back(std::move(holder));
  self->parent_ = np;
  self->engine_->TreeChanged();
  self->engine_->OrderChanged();
  if (scene != self->scene_) {
    std::function<void(GameObject&)> setScene = [&](GameObject& g) {
      g.scene_ = scene;
      for (auto& c : g.children_) setScene(*c);
    };
    setScene(*self);
  }
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = np ? np->transform().lossyScale() : Vec3::One();
    localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
  }
  self->engine().RefreshDoomed(*self);
  self->engine().RefreshActive(*self);
}

}  // namespace ish
