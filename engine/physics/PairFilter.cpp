/*
 * Decides which broadphase proxies may pair, tracing each to the body that carries its shape when
 * a side without contact response is involved.
 */
#include "engine/physics/PairFilter.h"

#include "engine/physics/Collider.h"
#include "engine/physics/WorldImpl.h"

namespace ish {

namespace {
// The body a proxy's shape moves with, if any.
const Rigidbody* Mover(const btBroadphaseProxy* p) {
  const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
  if (o->getUserIndex() == kUserBody) return static_cast<const BodyRecord*>(o->getUserPointer())->rb;
  if (o->getUserIndex() != kUserCollider) return nullptr;
  const auto* cb = static_cast<const ColliderBody*>(o->getUserPointer());
  return cb->onBody ? PhysicsWorld::Impl::BodyOf(cb->collider) : nullptr;
}
}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
  const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
  // Two solid sides pair whatever body they belong to, which spares the common case both lookups.
  if (oa->hasContactResponse() && ob->hasContactResponse()) return true;
  const Rigidbody* ra = Mover(a);
  // Without the !ra test, two shapes with no body would compare equal as null and be refused.
  return !ra || ra != Mover(b);
}

}  // namespace ish
