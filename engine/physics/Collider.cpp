/*
 * Joins a collision shape to the physics world while enabled and takes it out on disable, with the
 * destructor as a backstop; a non-null body_ means the world still has a record of it. Body and
 * bounds queries read the object tree and transform instead.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace ish {

ISH_COMPONENT(Collider)

void Collider::Bind(TypeBuilder<Collider>& b) {
  b.Field("isTrigger", &Collider::isTrigger)
      .Method("ShapeChanged", &Collider::ShapeChanged)
      .Method("ClosestPointOnBounds", &Collider::ClosestPointOnBounds);
}

// A component freed without OnDisable must not leave the world pointing at it.
Collider::~Collider() {
  if (body_) detail::ForgetCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  GameObject* g = gameObject();
  if (!g) return nullptr;
  uint64_t now = g->engine().treeVersion();
  // A null result is kept too, so a static collider skips the parent search until the tree version
  // moves.
  if (attachedVersion_ != now) {
    attached_ = g->GetComponentInParent<Rigidbody>();
    attachedVersion_ = now;
  }
  return attached_;
}

Bounds Collider::bounds() const {
  Bounds local = LocalBounds();
  const Transform& t = transform();
  Vec3 s = t.lossyScale();
  Quat r = t.rotation();
  Vec3 p = t.position();
  // The offset is scaled before it is turned: centre x 1 at scale 2 lands 2 from the position.
  return Bounds::AroundOriented(p + r * Scale(local.center, s), r, Scale(local.extents(), s));
}

Vec3 Collider::ClosestPointOnBounds(Vec3 p) const {
  Bounds b = bounds();
  Vec3 lo = b.min(), hi = b.max();
  return {Clamp(p.x, lo.x, hi.x), Clamp(p.y, lo.y, hi.y), Clamp(p.z, lo.z, hi.z)};
}

void Collider::OnEnable() {
  if (auto* w = PhysicsOf(engine())) w->AddCollider(*this);
}

void Collider::OnDisable() {
  if (auto* w = engine().GetModule<PhysicsWorld>()) w->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
  // Without a record there is nothing to rebuild.
  if (body_)
    if (auto* w = engine().GetModule<PhysicsWorld>()) w->RebuildCollider(*this);
}

}  // namespace ish
