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
  return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

Bounds Collider::bounds() const {
  Bounds local = LocalBounds();
  const Transform& t = transform();
  Vec3 s = t.lossyScale();
  Quat r = t.rotation();
  Vec3 p = t.position();
  Vec3 e = Scale(local.extents(), s);
  Vec3 c = p + r * Scale(local.center, s);
  // Extents of a rotated box: sum of the absolute rotated axes.
  Vec3 ax = r * Vec3{e.x, 0, 0}, ay = r * Vec3{0, e.y, 0}, az = r * Vec3{0, 0, e.z};
  Vec3 half{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
            std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
            std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
  return {c, half * 2};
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
  if (body_)
    if (auto* w = engine().GetModule<PhysicsWorld>()) w->RebuildCollider(*this);
}

}  // namespace ish
