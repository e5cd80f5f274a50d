/*
 * Casts against the physics world either past one object and its children (CastExcept,
 * CastCapsuleExcept) or at one collider alone (CastAt). The first kind goes through Cast: rays and
 * spheres filter while they search for the nearest hit, while a capsule sweep gathers its hits and
 * sorts them. CastAt goes through At, which tests plain shapes directly and walks the object for
 * the rest. A caller that repeats a question can pass a CastAtKeep: AtKept first asks Again for
 * the stored answer, and beneath it Primitive stores one shape test, keyed by the numbers that
 * test reads.
 */
#include "engine/physics/Casts.h"

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/RayWalk.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WorldImpl.h"

namespace ish {

namespace {
// The root counts as below itself, so an object's own colliders are left out along with its
// children's.
bool Below(const GameObject* g, const GameObject* root) {
  for (; g; g = g->parent())
    if (g == root) return true;
  return false;
}

// Leaves out, before any shape test, the looking object's own shapes and standalone triggers:
// a sweep that starts inside its own body would otherwise pay for a penetration test each time.
bool Wanted(const btBroadphaseProxy* proxy, const GameObject* except) {
  const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (!obj) return false;
  if (obj->getUserIndex() == kUserBody) {
    const auto* rec = static_cast<const BodyRecord*>(obj->getUserPointer());
    // A body is judged by its owner alone: it may carry several colliders, and a trigger or hidden
    // one among them is left to the later check of each part.
    return !(except && rec->rb && Below(rec->rb->gameObject(), except));
  }
  if (obj->getUserIndex() == kUserCollider) {
    const Collider* c = static_cast<const ColliderBody*>(obj->getUserPointer())->collider;
    return c && !c->isTrigger && !(except && Below(c->gameObject(), except));
  }
  return true;
}

// child is the part number Lookup takes, -1 when the whole shape was struck; fraction runs from 0
// at the start of the sweep to 1 at its end.
struct Hit {
  const btCollisionObject* obj;
  int child;
  btScalar fraction;
  btVector3 normal, point;
};

struct SweepAll : btCollisionWorld::ConvexResultCallback {
  const GameObject* except = nullptr;
  std::vector<Hit> hits;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ConvexResultCallback::needsCollision(proxy) && Wanted(proxy, except);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    btVector3 n = r.m_hitNormalLocal;
    if (!normalInWorld) n = r.m_hitCollisionObject->getWorldTransform().getBasis() * n;
    hits.push_back({r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1,
                    r.m_hitFraction, n, r.m_hitPointLocal});
    return m_closestHitFraction;  // keep looking: the caller filters
  }
};

// The nearest hit of a ray past the looking object's shapes and triggers.
struct RayExcept final : RayFilter {
  // Wanted judges a whole object; Counts then judges one part by its own collider, since the parts
  // of one body can differ in layer, trigger flag or the object they sit on.
  const PhysicsWorld::Impl* impl = nullptr;
  const GameObject* except = nullptr;
  LayerMask mask{LayerMask::kEverything};
  bool Wanted(const btCollisionObject& obj) const override { return ish::Wanted(obj.getBroadphaseHandle(), except); }
  bool Counts(const btCollisionObject& obj, int part) const override {
    const Collider* c = impl->Lookup(&obj, part);
    return PhysicsWorld::Impl::Visible(c, mask, false) && !(except && Below(c->gameObject(), except));
  }
};

// Only the parts of one collider.
struct RayAt final : RayFilter {
  const PhysicsWorld::Impl* impl = nullptr;
  const Collider* target = nullptr;
  bool Wanted(const btCollisionObject&) const override { return true; }
  bool Counts(const btCollisionObject& obj, int part) const override { return impl->Lookup(&obj, part) == target; }
};

RaycastHit HitOf(const PhysicsWorld::Impl& impl, const RayHit& found, const btVector3& from, const btVector3& to,
                 float len) {
  // The part must resolve to a collider, as one accepted by the filter does, because it is used at
  // once. distance is the fraction times len: 0.25 of 8 metres is 2. The point lies on the cast
  // line, which for a sphere is its centre, not the contact.
  Collider* c = impl.Lookup(found.object, found.part);
  RaycastHit hit;
  hit.collider = c;
  hit.rigidbody = c->attachedRigidbody();
  hit.distance = float(found.fraction) * len;
  hit.point = V(from.lerp(to, found.fraction));
  hit.normal = V(found.normal).Normalized();
  return hit;
}
}  // namespace

namespace {
// A ray (radius 0), a sphere (shape null) or a capsule (shape) cast past `except` and triggers.
bool Cast(const PhysicsWorld& world, Vec3 origin, Vec3 direction, float radius, const btConvexShape* shape,
          float maxDistance, const GameObject* except, RaycastHit& hit, int layerMask, CastLine* line = nullptr) {
  const Vec3 dir = direction.Normalized();
  // A zero direction gives no line; the negated test refuses zero, negative and NaN distances
  // alike.
  if (dir == Vec3{} || !(maxDistance > 0)) return false;
  // The cap keeps the end finite for an endless cast: infinity times a zero component of dir would
  // be NaN.
  const float len = std::min(maxDistance, 100000.0f);
  auto keep = [&](const Collider* c) {
    return PhysicsWorld::Impl::Visible(c, LayerMask{layerMask}, false) && !(except && Below(c->gameObject(), except));
  };
  PhysicsWorld::Impl& impl = world.impl();
  const Vec3 end = origin + dir * len;
  if (!shape) {
    RayExcept filter;
    filter.impl = &impl;
    filter.except = except;
    filter.mask = LayerMask{layerMask};
    RayHit found;
    if (radius > 0) {
      if (!impl.NearestSphere(Bt(origin), Bt(end), radius, filter, found, line)) return false;
      hit = HitOf(impl, found, Bt(origin), Bt(end), len);
      // Replaces the centre position from HitOf by the place where the sphere touches.
      hit.point = V(found.point);
      return true;
    }
    if (!impl.NearestRay(Bt(origin), Bt(end), filter, found, line)) return false;
    hit = HitOf(impl, found, Bt(origin), Bt(end), len);
    return true;
  }
  std::vector<Hit> hits;
  {
    SweepAll cb;
    cb.except = except;
    // Bullet pairs group and mask both ways: with all groups allowed here, the struck object's own
    // mask decides through kQueryGroup, the same bit At checks by hand.
    cb.m_collisionFilterGroup = PhysicsWorld::Impl::kQueryGroup;
    cb.m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    const btTransform from(btQuaternion::getIdentity(), Bt(origin)), to(btQuaternion::getIdentity(), Bt(end));
    impl.world->convexSweepTest(shape, from, to, cb);
    hits = std::move(cb.hits);
  }
  // Hits arrive in the order the sweep meets objects, not by distance; once sorted, the first one
  // that passes keep is the nearest.
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.fraction < b.fraction; });
  for (const Hit& h : hits) {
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

}  // namespace

bool CastExcept(const PhysicsWorld& world, Vec3 origin, Vec3 direction, float radius, float maxDistance,
                const GameObject* except, RaycastHit& hit, int layerMask) {
  return Cast(world, origin, direction, std::max(radius, 0.0f), nullptr, maxDistance, except, hit, layerMask);
}

bool CastExcept(const PhysicsWorld& world, Vec3 origin, Vec3 direction, float radius, float maxDistance,
                const GameObject* except, RaycastHit& hit, CastLine& line) {
  return Cast(world, origin, direction, std::max(radius, 0.0f), nullptr, maxDistance, except, hit,
              LayerMask::kEverything, &line);
}

namespace {
// What a plain shape's test at `pose` (times `child`, a compound's child) along from -> to reads:
// false for a shape that is not one of the plain tests.
bool KeyOf(const btCollisionShape& shape, const btTransform& pose, const btTransform* child, const btVector3& from,
           const btVector3& to, float (&key)[CastAtKeep::kKey]) {
  int k = 0;
  auto put = [&](const btVector3& v) {
    key[k++] = v.x();
    key[k++] = v.y();
    key[k++] = v.z();
  };
  auto putPose = [&](const btTransform& p) {
    for (int row = 0; row < 3; ++row) put(p.getBasis()[row]);
    put(p.getOrigin());
  };
  const int type = shape.getShapeType();
  key[k++] = float(type);
  if (type == BOX_SHAPE_PROXYTYPE) {
    put(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
  } else if (type == SPHERE_SHAPE_PROXYTYPE) {
    put(btVector3(static_cast<const btSphereShape&>(shape).getRadius(), 0, 0));
  } else if (type == CAPSULE_SHAPE_PROXYTYPE) {
    const auto& c = static_cast<const btCapsuleShape&>(shape);
    put(btVector3(btScalar(c.getUpAxis()), c.getRadius(), c.getHalfHeight()));
  } else {
    return false;
  }
  putPose(pose);
  // Zeros hold the place of a missing child pose, so no part of the key is left unset when it is
  // compared whole.
  if (child) putPose(*child);
  else for (int i = 0; i < 12; ++i) key[k++] = 0;
  put(from);
  put(to);
  return true;
}

// A plain shape's test at `pose` (times `child`, a compound's child), answered from `keep` when
// it holds the test of the same shape, pose and ray: the test reads nothing else.
bool Primitive(const btCollisionShape& shape, const btTransform& pose, const btTransform* child, const btVector3& from,
               const btVector3& to, btScalar& t, btVector3& n, bool& known, CastAtKeep* keep) {
  float key[CastAtKeep::kKey];
  if (keep && !KeyOf(shape, pose, child, from, to, key)) keep = nullptr;
  if (keep) {
    // Compared bit by bit: a 0 against a -0 counts as different, which costs one more test and
    // nothing else.
    if (keep->held && std::memcmp(key, keep->key, sizeof key) == 0) {
      known = true;
      t = keep->fraction;
      n = btVector3(keep->normal[0], keep->normal[1], keep->normal[2]);
      return keep->struck;
    }
  }
  const bool struck = child ? RayPrimitive(shape, pose * *child, from, to, t, n, known)
                            : RayPrimitive(shape, pose, from, to, t, n, known);
  // known is false when RayPrimitive has no test for the shape; such a result says nothing and is
  // not stored. A miss is stored, but without fraction or normal, so t and n are to be read only
  // when this returns true.
  if (keep && known) {
    keep->held = true;
    std::memcpy(keep->key, key, sizeof key);
    keep->struck = struck;
    if (struck) {
      keep->fraction = t;
      for (int i = 0; i < 3; ++i) keep->normal[i] = n[i];
    }
  }
  return struck;
}

// The plain shape `part` of `obj` (-1: its own shape) is the one test a cast at `target` makes.
bool OnlyTest(const PhysicsWorld::Impl& impl, const btCollisionObject& obj, int part, const Collider& target) {
  const btCollisionShape& shape = *obj.getCollisionShape();
  if (part < 0) return impl.Lookup(&obj, -1) == &target;
  if (!shape.isCompound()) return false;
  const auto& c = static_cast<const btCompoundShape&>(shape);
  if (part >= c.getNumChildShapes()) return false;
  // Each child must be plain, and the target must own the child numbered part and no other: if it
  // owned 1 and 2 and part were 1, child 2 would fail the check and the full cast would run.
  for (int i = 0; i < c.getNumChildShapes(); ++i) {
    const int type = c.getChildShape(i)->getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE) return false;
    if ((impl.Lookup(&obj, i) == &target) != (i == part)) return false;
  }
  return true;
}

// The kept answer, when the cast is asked as before and reads the same: the same collider on
// the same world object, seen by casts, whose one test `keep` holds for the same shape and pose
// along the same line.
bool Again(const PhysicsWorld& world, const Collider& target, const float (&asked)[7], RaycastHit& hit,
           const CastAtKeep& keep) {
  // The kept pointers are only compared, not followed, until the live target yields the same
  // address, so a kept object that is gone is not read.
  if (!keep.answered || keep.target != &target || std::memcmp(asked, keep.asked, sizeof asked) != 0) return false;
  // From here the checks match those at the top of At, so a collider that has been hidden, moved
  // to another body or taken out of queries loses its kept answer.
  const ColliderBody* cb = target.body();
  if (!cb || !PhysicsWorld::Impl::Visible(&target, LayerMask{}, false)) return false;
  const btCollisionObject* obj = cb->object ? cb->object.get() : cb->owner ? cb->owner->body.get() : nullptr;
  if (!obj || obj != keep.object || !obj->getBroadphaseHandle() ||
      !(obj->getBroadphaseHandle()->m_collisionFilterMask & PhysicsWorld::Impl::kQueryGroup) ||
      !OnlyTest(world.impl(), *obj, keep.part, target))
    return false;
  const btCollisionShape* shape = obj->getCollisionShape();
  const btTransform* child = nullptr;
  if (keep.part >= 0) {
    const auto& c = static_cast<const btCompoundShape&>(*shape);
    shape = c.getChildShape(keep.part);
    child = &c.getChildTransform(keep.part);
  }
  // The line is the one the kept test was made along: the same ask makes the same line.
  const float* line = keep.key + CastAtKeep::kKey - 6;
  // The key is rebuilt from the shape and pose as they are now; a box that moved or was resized
  // since then gives other numbers and the answer is dropped.
  float key[CastAtKeep::kKey];
  if (!KeyOf(*shape, obj->getWorldTransform(), child, btVector3(line[0], line[1], line[2]),
             btVector3(line[3], line[4], line[5]), key) ||
      !keep.held || std::memcmp(key, keep.key, sizeof key) != 0)
    return false;
  // A kept miss is an answer too: hit is left alone and true still comes back, meaning known; the
  // caller reads hitSome for struck or not.
  if (keep.hitSome) {
    hit = {};
    hit.collider = world.impl().Lookup(obj, keep.part);
    hit.rigidbody = hit.collider->attachedRigidbody();
    hit.distance = keep.distance;
    hit.point = {keep.point[0], keep.point[1], keep.point[2]};
    hit.normal = {keep.unitNormal[0], keep.unitNormal[1], keep.unitNormal[2]};
  }
  return true;
}

bool At(const PhysicsWorld& world, const Collider& target, Vec3 origin, Vec3 direction, float maxDistance,
        RaycastHit& hit, CastAtKeep* keep);

// `At` that notes its answer in `keep` when one test made it.
bool AtKept(const PhysicsWorld& world, const Collider& target, Vec3 origin, Vec3 direction, float maxDistance,
            RaycastHit& hit, CastAtKeep& keep) {
  // The direction goes in as given, before it is normalised, so one scaled by 2 is a new question
  // although the line is the same.
  const float asked[7] = {origin.x, origin.y, origin.z, direction.x, direction.y, direction.z, maxDistance};
  if (Again(world, target, asked, hit, keep)) return keep.hitSome;
  // Cleared first: At sets it again only when one test made the answer, so a cast through the
  // general walk cannot leave an older answer standing.
  keep.answered = false;
  const bool got = At(world, target, origin, direction, maxDistance, hit, &keep);
  if (keep.answered) {
    std::memcpy(keep.asked, asked, sizeof asked);
    keep.target = &target;
    keep.hitSome = got;
    if (got) {
      keep.distance = hit.distance;
      const float point[3] = {hit.point.x, hit.point.y, hit.point.z}, normal[3] = {hit.normal.x, hit.normal.y, hit.normal.z};
      std::memcpy(keep.point, point, sizeof point);
      std::memcpy(keep.unitNormal, normal, sizeof normal);
    }
  }
  return got;
}

bool At(const PhysicsWorld& world, const Collider& target, Vec3 origin, Vec3 direction, float maxDistance,
        RaycastHit& hit, CastAtKeep* keep) {
  const Vec3 dir = direction.Normalized();
  const ColliderBody* cb = target.body();
  if (!cb || dir == Vec3{} || !(maxDistance > 0) || !PhysicsWorld::Impl::Visible(&target, LayerMask{}, false))
    return false;
  // Its own object, or the body it is a part of.
  const btCollisionObject* obj = cb->object ? cb->object.get() : cb->owner ? cb->owner->body.get() : nullptr;
  if (!obj || !obj->getBroadphaseHandle() ||
      !(obj->getBroadphaseHandle()->m_collisionFilterMask & PhysicsWorld::Impl::kQueryGroup))
    return false;
  const float len = std::min(maxDistance, 100000.0f);
  const btVector3 from = Bt(origin), to = Bt(origin + dir * len);
  // The object's one plain shape: its test alone, as the walk would make it.
  if (world.impl().Lookup(obj, -1) == &target) {
    btScalar t;
    btVector3 n;
    bool known;
    const bool struck = Primitive(*obj->getCollisionShape(), obj->getWorldTransform(), nullptr, from, to, t, n, known, keep);
    if (known) {
      if (keep && keep->held) {
        keep->answered = true;
        keep->object = obj;
        keep->part = -1;
      }
      // A strike exactly at the end, t of 1, is a miss, as it is in the compound loop, where best
      // starts at 1.
      if (!struck || !(t < 1)) return false;
      hit = HitOf(world.impl(), RayHit{obj, -1, t, n, btVector3(0, 0, 0)}, from, to, len);
      return true;
    }
  }
  RayHit found;
  bool got = false;
  // A compound of plain shapes: the walk tests each child alone and only the target's count,
  // so those alone are tested; the nearest is kept as the walk keeps it (the first of equals).
  if (const btCollisionShape& shape = *obj->getCollisionShape(); shape.isCompound()) {
    const auto& c = static_cast<const btCompoundShape&>(shape);
    auto plain = [](const btCollisionShape* s) {  // the shapes RayPrimitive knows
      const int type = s->getShapeType();
      return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
    };
    bool all = true;
    for (int i = 0; i < c.getNumChildShapes() && all; ++i) all = plain(c.getChildShape(i));
    if (all) {
      btScalar best = 1;
      int tests = 0, tested = -1;
      bool testKnown = false;
      for (int i = 0; i < c.getNumChildShapes(); ++i) {
        if (world.impl().Lookup(obj, i) != &target) continue;
        btScalar t;
        btVector3 n;
        bool known;
        const bool struck = Primitive(*c.getChildShape(i), obj->getWorldTransform(), &c.getChildTransform(i), from,
                                      to, t, n, known, keep);
        ++tests;
        tested = i;
        testKnown = known;
        if (struck && t < best) {
          best = t;
          got = true;
          found = {obj, i, t, n, btVector3(0, 0, 0)};
        }
      }
      // Only a lone test can stand for the whole answer. With two children of the target, keep
      // holds just the second one's test, so answered stays false and the next call goes through
      // the children again.
      if (keep && keep->held && tests == 1 && testKnown) {
        keep->answered = true;
        keep->object = obj;
        keep->part = tested;
      }
      if (!got) return false;
      hit = HitOf(world.impl(), found, from, to, len);
      return true;
    }
  }
  // Reached for shapes without a plain test, such as a triangle mesh, alone or inside a compound.
  RayAt filter;
  filter.impl = &world.impl();
  filter.target = &target;
  if (!RayHitOn(*obj, from, to, PhysicsWorld::Impl::kQueryGroup, filter, found)) return false;
  hit = HitOf(world.impl(), found, from, to, len);
  return true;
}

}  // namespace

bool CastAt(const PhysicsWorld& world, const Collider& target, Vec3 origin, Vec3 direction, float maxDistance,
            RaycastHit& hit) {
  return At(world, target, origin, direction, maxDistance, hit, nullptr);
}

bool CastAt(const PhysicsWorld& world, const Collider& target, Vec3 origin, Vec3 direction, float maxDistance,
            RaycastHit& hit, CastAtKeep& keep) {
  return AtKept(world, target, origin, direction, maxDistance, hit, keep);
}

bool CastCapsuleExcept(const PhysicsWorld& world, Vec3 centre, float halfSpan, float radius, Vec3 direction,
                       float maxDistance, const GameObject* except, RaycastHit& hit, int layerMask) {
  if (!(radius > 0)) return false;
  // Bullet's height is the distance between the end spheres' centres: a halfSpan of 0.5 with
  // radius 0.3 gives 1.0 here and 1.6 from tip to tip. A negative span becomes 0, which leaves a
  // sphere.
  const btCapsuleShape capsule(radius, std::max(0.0f, 2 * halfSpan));
  return Cast(world, centre, direction, radius, &capsule, maxDistance, except, hit, layerMask);
}

}  // namespace ish
