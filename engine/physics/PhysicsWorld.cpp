/*
 * Puts the physics world's public calls over its Impl: colliders and bodies are added, removed and
 * stepped there, and queries are answered from its Bullet world. A query turns its direction into
 * a segment of limited length, collects Bullet's hits, maps each object and child back to a
 * collider with Lookup, and drops those that Visible refuses for their layer or for being
 * triggers. Distances come back as fractions of the segment and are scaled to world units.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/RayWalk.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WorldImpl.h"

namespace ish {

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
Transform* Collision::transform() const { return gameObject ? &gameObject->transform() : nullptr; }

PhysicsWorld::PhysicsWorld(Engine& e) : engine_(e), impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
  // Components may outlive the module (an engine torn down in another order): cut them loose.
  for (auto& [c, cb] : impl_->colliders) c->SetBody(nullptr);
  // The components' pointers are cleared while the maps still list them, so Clear has to come
  // last.
  for (auto& [rb, rec] : impl_->bodies) rb->SetRecord(nullptr);
  impl_->Clear();
}

// Returns null when the engine has no physics module, so callers must check. The flag is static:
// the warning comes once per process, not once per engine.
PhysicsWorld* PhysicsOf(Engine& e) {
  auto* w = e.GetModule<PhysicsWorld>();
  static bool warned = false;
  if (!w && !warned) {
    warned = true;
    e.log().Warn("PhysicsWorld: no physics module in the engine; colliders and bodies do nothing");
  }
  return w;
}

namespace detail {
// The world is reached through the collider's own record, not the engine, so a collider already
// cut loose by the world's destructor does nothing here.
void ForgetCollider(Collider& c) {
  if (c.body()) c.body()->world->RemoveCollider(c);
}
void ForgetBody(Rigidbody& rb) {
  if (rb.record()) rb.record()->world->RemoveBody(rb);
}
}  // namespace detail

void PhysicsWorld::AddCollider(Collider& c) { impl_->AddCollider(c); }
void PhysicsWorld::RemoveCollider(Collider& c) { impl_->RemoveCollider(c); }
void PhysicsWorld::RebuildCollider(Collider& c) {
  // A collider that is not in the world stays out; without this check a rebuild would add it.
  if (!c.body()) return;
  impl_->RemoveCollider(c);
  impl_->AddCollider(c);
}
void PhysicsWorld::AddBody(Rigidbody& rb) { impl_->AddBody(rb); }
void PhysicsWorld::RemoveBody(Rigidbody& rb) { impl_->RemoveBody(rb); }
void PhysicsWorld::SyncBody(Rigidbody& rb) {
  if (rb.record()) impl_->PushBody(*rb.record());
}

void PhysicsWorld::FixedStep(Engine& e) { impl_->Step(e.time().fixedDeltaTime); }
int PhysicsWorld::broadphasePairs() const { return impl_->world->getPairCache()->getNumOverlappingPairs(); }

// ---- queries ----

namespace {
struct RayAll : btCollisionWorld::RayResultCallback {
  struct Hit {
    const btCollisionObject* obj;
    int child;
    btScalar fraction;
    btVector3 normal;
  };
  std::vector<Hit> hits;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    btVector3 n = r.m_hitNormalLocal;
    // Only the basis is applied, since a normal is a direction and must not pick up the object's
    // position.
    if (!normalInWorld) n = r.m_collisionObject->getWorldTransform().getBasis() * n;
    hits.push_back({r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1,
                    r.m_hitFraction, n});
    return m_closestHitFraction;  // keep looking: we filter and sort ourselves
  }
};
}  // namespace

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 int layerMask) const {
  std::vector<RaycastHit> out;
  Vec3 dir = direction.Normalized();
  // Written as a negation so that a NaN distance is turned away along with zero and negative ones.
  if (dir == Vec3{} || !(maxDistance > 0)) return out;
  // "No limit" still needs an end point; nothing in a level is this far away.
  float len = std::min(maxDistance, 100000.0f);
  btVector3 from = Bt(origin), to = Bt(origin + dir * len);
  RayAll cb;
  cb.m_collisionFilterGroup = Impl::kQueryGroup;
  // One Bullet object can hold several colliders as compound children, so layers are checked per
  // hit, after Lookup, not by Bullet's filter.
  cb.m_collisionFilterMask = btBroadphaseProxy::AllFilter;
  impl_->world->rayTest(from, to, cb);
  for (auto& h : cb.hits) {
    Collider* c = impl_->Lookup(h.obj, h.child);
    if (!impl_->Visible(c, LayerMask{layerMask}, queriesHitTriggers)) continue;
    RaycastHit r;
    r.collider = c;
    r.rigidbody = Impl::BodyOf(c);
    // The fraction is of the clamped length: 0.25 along a ray of 20 gives a distance of 5.
    r.distance = float(h.fraction) * len;
    r.point = origin + dir * r.distance;
    r.normal = V(h.normal).Normalized();
    out.push_back(r);
  }
  // Bullet reports hits in the order it meets objects, so the nearest comes first only after this
  // sort.
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out;
}

namespace {
// The nearest hit that counts: shapes the mask or the trigger switch leave out do not shorten
// the ray, the ones that count do, so what lies beyond is not tested.
struct VisibleHits final : RayFilter {
  const PhysicsWorld::Impl* impl = nullptr;
  LayerMask mask{LayerMask::kEverything};
  bool triggers = true;
  // Nothing is refused by object alone; the choice waits for Counts, which also knows the part and
  // so the collider.
  bool Wanted(const btCollisionObject&) const override { return true; }
  bool Counts(const btCollisionObject& obj, int part) const override {
    return PhysicsWorld::Impl::Visible(impl->Lookup(&obj, part), mask, triggers);
  }
};
}  // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask) const {
  return Cast(origin, direction, hit, maxDistance, layerMask, nullptr);
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                           CastLine& line) const {
  return Cast(origin, direction, hit, maxDistance, layerMask, &line);
}

bool PhysicsWorld::Cast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                        CastLine* line) const {
  Vec3 dir = direction.Normalized();
  if (dir == Vec3{} || !(maxDistance > 0)) return false;
  float len = std::min(maxDistance, 100000.0f);
  VisibleHits filter;
  filter.impl = impl_.get();
  filter.mask = LayerMask{layerMask};
  filter.triggers = queriesHitTriggers;
  RayHit found;
  // A miss returns before hit is touched, so the caller's old contents remain; a hit resets every
  // field first.
  if (!impl_->NearestRay(Bt(origin), Bt(origin + dir * len), filter, found, line)) return false;
  Collider* c = impl_->Lookup(found.object, found.part);
  hit = RaycastHit{};
  hit.collider = c;
  hit.rigidbody = Impl::BodyOf(c);
  hit.distance = float(found.fraction) * len;
  hit.point = origin + dir * hit.distance;
  hit.normal = V(found.normal).Normalized();
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, int layerMask) const {
  std::vector<Collider*> out;
  // Zero is allowed and becomes a tiny sphere of 1e-4 below; negative and NaN radii give an empty
  // result.
  if (!(radius >= 0)) return out;
  btSphereShape shape(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(center)));
  std::set<Collider*> seen;
  for (Collider* c : impl_->Touching(probe, btBroadphaseProxy::AllFilter)) {
    // A collider met more than once is listed once. The set only remembers what was seen, so the
    // result keeps the order of Touching rather than of addresses.
    if (!impl_->Visible(c, LayerMask{layerMask}, queriesHitTriggers) || !seen.insert(c).second) continue;
    out.push_back(c);
  }
  return out;
}

}  // namespace ish
