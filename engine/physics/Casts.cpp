#include "engine/physics/Casts.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/WorldImpl.h"

namespace ish {

namespace {
bool Below(const GameObject* g, const GameObject* root) {
  for (; g; g = g->parent())
    if (g == root) return true;
  return false;
}

struct SweepAll : btCollisionWorld::ConvexResultCallback {
  struct Hit {
    const btCollisionObject* obj;
    int child;
    btScalar fraction;
    btVector3 normal, point;
  };
  std::vector<Hit> hits;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    btVector3 n = r.m_hitNormalLocal;
    if (!normalInWorld) n = r.m_hitCollisionObject->getWorldTransform().getBasis() * n;
    hits.push_back({r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1,
                    r.m_hitFraction, n, r.m_hitPointLocal});
    return m_closestHitFraction;  // keep looking: the caller filters
  }
};
}  // namespace

bool CastExcept(const PhysicsWorld& world, Vec3 origin, Vec3 direction, float radius, float maxDistance,
                const GameObject* except, RaycastHit& hit, int layerMask) {
  const Vec3 dir = direction.Normalized();
  if (dir == Vec3{} || !(maxDistance > 0)) return false;
  const float len = std::min(maxDistance, 100000.0f);
  auto keep = [&](const Collider* c) {
    return PhysicsWorld::Impl::Visible(c, LayerMask{layerMask}, false) && !(except && Below(c->gameObject(), except));
  };
  if (radius <= 0) {
    for (const RaycastHit& h : world.RaycastAll(origin, dir, len, layerMask))
      if (keep(h.collider)) {
        hit = h;
        return true;
      }
    return false;
  }
  PhysicsWorld::Impl& impl = world.impl();
  btSphereShape sphere(radius);
  SweepAll cb;
  cb.m_collisionFilterGroup = PhysicsWorld::Impl::kQueryGroup;
  cb.m_collisionFilterMask = btBroadphaseProxy::AllFilter;
  const btTransform from(btQuaternion::getIdentity(), Bt(origin)), to(btQuaternion::getIdentity(), Bt(origin + dir * len));
  impl.world->convexSweepTest(&sphere, from, to, cb);
  std::sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  for (const auto& h : cb.hits) {
    Collider* c = impl.Lookup(h.obj, h.child);
    if (!keep(c)) continue;
    hit = {};
    hit.collider = c;
    hit.rigidbody = c->attachedRigidbody();
    hit.distance = float(h.fraction) * len;
    hit.point = V(h.point);
    hit.normal = V(h.normal).Normalized();
    return true;
  }
  return false;
}

}  // namespace ish
