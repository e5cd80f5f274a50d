#include "engine/physics/RayWalk.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cmath>

namespace ish {

namespace {

// A ray that starts inside a shape, or this close to it (metres), passes it by: the car ahead
// touching a bumper is not in the way of the ray from it, as with Bullet's own test.
constexpr btScalar kSkin = 0.01f;

bool RayBox(const btVector3& half, const btVector3& o, const btVector3& d, btScalar& t, btVector3& n) {
  if (std::fabs(o.x()) < half.x() + kSkin && std::fabs(o.y()) < half.y() + kSkin && std::fabs(o.z()) < half.z() + kSkin)
    return false;
  btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) {
      if (o[i] < -half[i] || o[i] > half[i]) return false;
      continue;
    }
    btScalar inv = 1 / d[i];
    btScalar a = (-half[i] - o[i]) * inv, b = (half[i] - o[i]) * inv;
    if (a > b) std::swap(a, b);
    if (a > enter) {
      enter = a;
      axis = i;
    }
    if (b < exit) exit = b;
  }
  if (axis < 0 || enter > exit || enter < 0 || enter > 1) return false;  // inside, or missed
  t = enter;
  n = btVector3(0, 0, 0);
  n[axis] = d[axis] > 0 ? -1 : 1;
  return true;
}

// First entry into the sphere of radius r at c; false from inside or within `skin` of it.
bool RaySphere(const btVector3& c, btScalar r, const btVector3& o, const btVector3& d, btScalar& t, btScalar skin) {
  btVector3 m = o - c;
  if (m.length2() < (r + skin) * (r + skin)) return false;
  btScalar cc = m.dot(m) - r * r;
  btScalar a = d.dot(d), b = m.dot(d);
  if (a == 0 || b >= 0) return false;  // standing still, or moving away
  btScalar disc = b * b - a * cc;
  if (disc < 0) return false;
  t = (-b - std::sqrt(disc)) / a;
  return t >= 0 && t <= 1;
}

bool RayCapsule(int up, btScalar r, btScalar h, const btVector3& o, const btVector3& d, btScalar& t, btVector3& n) {
  // Inside: no hit (the nearest point of the axis segment is within the radius).
  btVector3 nearest(0, 0, 0);
  nearest[up] = btClamped(o[up], -h, h);
  if ((o - nearest).length2() < (r + kSkin) * (r + kSkin)) return false;
  bool found = false;
  btScalar best = BT_LARGE_FLOAT;
  // The side: the ray seen across the axis.
  btVector3 op = o, dp = d;
  op[up] = 0;
  dp[up] = 0;
  btScalar ts;
  if (RaySphere(btVector3(0, 0, 0), r, op, dp, ts, 0)) {
    btScalar along = o[up] + d[up] * ts;
    if (along >= -h && along <= h) {
      best = ts;
      found = true;
      n = op + dp * ts;
    }
  }
  for (btScalar end : {-h, h}) {
    btVector3 c(0, 0, 0);
    c[up] = end;
    if (RaySphere(c, r, o, d, ts, 0) && ts < best) {
      best = ts;
      found = true;
      n = o + d * ts - c;
    }
  }
  if (found) t = best;
  return found;
}

}  // namespace

bool RayPrimitive(const btCollisionShape& shape, const btTransform& pose, const btVector3& from, const btVector3& to,
                  btScalar& fraction, btVector3& normal, bool& known) {
  known = true;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 o = pose.invXform(from), d = pose.invXform(to) - o, n(0, 0, 0);
      if (!RayBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), o, d, fraction, n)) return false;
      normal = pose.getBasis() * n;
      return true;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btVector3 c = pose.getOrigin();
      if (!RaySphere(c, static_cast<const btSphereShape&>(shape).getRadius(), from, to - from, fraction, kSkin)) return false;
      normal = from + (to - from) * fraction - c;
      return true;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& k = static_cast<const btCapsuleShape&>(shape);
      btVector3 o = pose.invXform(from), d = pose.invXform(to) - o, n(0, 0, 0);
      if (!RayCapsule(k.getUpAxis(), k.getRadius(), k.getHalfHeight(), o, d, fraction, n)) return false;
      normal = pose.getBasis() * n;
      return true;
    }
    default:
      known = false;
      return false;
  }
}

namespace {

// Collects Bullet's own hits on one object (compound, mesh, ...), keeping the nearest that counts.
struct OneObject : btCollisionWorld::RayResultCallback {
  const RayFilter* filter = nullptr;
  RayHit* best = nullptr;
  bool found = false;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    if (!filter->Counts(*r.m_collisionObject, part)) return m_closestHitFraction;
    best->object = r.m_collisionObject;
    best->part = part;
    best->fraction = r.m_hitFraction;
    best->normal = normalInWorld ? r.m_hitNormalLocal
                                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    found = true;
    m_closestHitFraction = r.m_hitFraction;
    return m_closestHitFraction;
  }
};

struct Walk {
  btVector3 from, to, dir;
  int group;
  const RayFilter& filter;
  RayHit& hit;
  btScalar best = 1;  // the nearest counting hit so far
  bool found = false;
  // Per axis: 1 / dir (infinite along an axis the ray does not move on), and whether the ray
  // enters a box by its upper face; a node then costs six products and no division.
  btScalar ix, iy, iz;
  bool negX, negY, negZ;

  Walk(const btVector3& f, const btVector3& t, int g, const RayFilter& fl, RayHit& h)
      : from(f), to(t), dir(t - f), group(g), filter(fl), hit(h) {
    ix = 1 / dir.x();
    iy = 1 / dir.y();
    iz = 1 / dir.z();
    negX = std::signbit(ix);
    negY = std::signbit(iy);
    negZ = std::signbit(iz);
  }

  // Where the segment enters the box, if before the best hit. An axis the ray does not move on
  // gives infinities, or 0 * infinity on a face, which the comparisons leave out.
  bool Enter(const btDbvtVolume& v, btScalar& enter) const {
    const btVector3& lo = v.Mins();
    const btVector3& hi = v.Maxs();
    const btScalar ax = ((negX ? hi.x() : lo.x()) - from.x()) * ix, bx = ((negX ? lo.x() : hi.x()) - from.x()) * ix;
    const btScalar ay = ((negY ? hi.y() : lo.y()) - from.y()) * iy, by = ((negY ? lo.y() : hi.y()) - from.y()) * iy;
    const btScalar az = ((negZ ? hi.z() : lo.z()) - from.z()) * iz, bz = ((negZ ? lo.z() : hi.z()) - from.z()) * iz;
    btScalar t0 = 0, t1 = best;
    if (ax > t0) t0 = ax;
    if (ay > t0) t0 = ay;
    if (az > t0) t0 = az;
    if (bx < t1) t1 = bx;
    if (by < t1) t1 = by;
    if (bz < t1) t1 = bz;
    if (t0 > t1) return false;
    enter = t0;
    return true;
  }

  void Found(const btCollisionObject* obj, int part, btScalar t, const btVector3& n) {
    if (t < best && filter.Counts(*obj, part)) {
      best = t;
      found = true;
      hit = {obj, part, t, n};
    }
  }

  void Leaf(const btDbvtNode* leaf) {
    const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!obj || !(proxy->m_collisionFilterMask & group)) return;
    if (!filter.Wanted(*obj)) return;
    Object(obj);
  }

  void Object(const btCollisionObject* obj) {
    const btCollisionShape& shape = *obj->getCollisionShape();
    btScalar t;
    btVector3 n;
    bool known;
    if (RayPrimitive(shape, obj->getWorldTransform(), from, to, t, n, known)) {
      Found(obj, -1, t, n);
      return;
    }
    if (known) return;
    // A body of several shapes: each child as a shape of its own where it can be.
    if (shape.isCompound()) {
      const auto& c = static_cast<const btCompoundShape&>(shape);
      bool all = true;
      for (int i = 0; i < c.getNumChildShapes(); ++i) {
        if (RayPrimitive(*c.getChildShape(i), obj->getWorldTransform() * c.getChildTransform(i), from, to, t, n, known))
          Found(obj, i, t, n);
        all = all && known;
      }
      if (all) return;
    }
    OneObject cb;
    cb.filter = &filter;
    cb.best = &hit;
    cb.m_closestHitFraction = best;
    cb.m_collisionFilterGroup = group;
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), const_cast<btCollisionObject*>(obj),
                                    &shape, obj->getWorldTransform(), cb);
    if (cb.found) {
      best = hit.fraction;
      found = true;
    }
  }

  // Nearest child first; a node whose box the ray enters past the best hit is left alone.
  bool Tree(const btDbvtNode* root) {
    if (!root) return true;
    struct Entry {
      const btDbvtNode* node;
      btScalar enter;
    };
    constexpr int kStack = 128;
    Entry stack[kStack];
    int n = 0;
    btScalar t;
    if (!Enter(root->volume, t)) return true;
    stack[n++] = {root, t};
    while (n > 0) {
      const Entry e = stack[--n];
      if (e.enter > best) continue;
      if (e.node->isleaf()) {
        Leaf(e.node);
        continue;
      }
      if (n + 2 > kStack) return false;  // a tree this deep is not walked here
      const btDbvtNode* a = e.node->childs[0];
      const btDbvtNode* b = e.node->childs[1];
      btScalar ta, tb;
      const bool inA = Enter(a->volume, ta), inB = Enter(b->volume, tb);
      if (inA && inB) {
        // The nearer pops first.
        if (tb > ta) {
          stack[n++] = {b, tb};
          stack[n++] = {a, ta};
        } else {
          stack[n++] = {a, ta};
          stack[n++] = {b, tb};
        }
      } else if (inA) {
        stack[n++] = {a, ta};
      } else if (inB) {
        stack[n++] = {b, tb};
      }
    }
    return true;
  }
};

}  // namespace

bool RayHitOn(const btCollisionObject& object, const btVector3& from, const btVector3& to, int group,
              const RayFilter& filter, RayHit& hit) {
  Walk w(from, to, group, filter, hit);
  if (filter.Wanted(object)) w.Object(&object);
  return w.found;
}

bool NearestRayHit(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to, int group,
                   const RayFilter& filter, RayHit& hit) {
  Walk w(from, to, group, filter, hit);
  // Moving shapes first: they are fewer, and a near hit there cuts the walk of the still ones.
  for (const btDbvt& set : broadphase.m_sets)
    if (!w.Tree(set.m_root)) {
      // Too deep to walk here: Bullet's own walk of everything, with the same tests.
      // (Never seen in a level; kept so a query always answers.)
      struct All : btBroadphaseRayCallback {
        Walk& w;
        explicit All(Walk& walk) : w(walk) {
          btVector3 d = (w.to - w.from).normalized();
          for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
          }
          m_lambda_max = d.dot(w.to - w.from);
        }
        bool process(const btBroadphaseProxy* proxy) override {
          // The walk's leaf test wants a node; build the little it reads.
          btDbvtNode leaf{};
          leaf.data = const_cast<btBroadphaseProxy*>(proxy);
          w.Leaf(&leaf);
          return true;
        }
      } all(w);
      const_cast<btDbvtBroadphase&>(broadphase).rayTest(from, to, all);
      break;
    }
  return w.found;
}

}  // namespace ish
