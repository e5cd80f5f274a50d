#include "engine/physics/RayWalk.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cmath>

#include "engine/physics/Casts.h"
#include "engine/physics/Lanes.h"

namespace ish {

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

// The same for a swept sphere.
struct OneObjectSwept : btCollisionWorld::ConvexResultCallback {
  const RayFilter* filter = nullptr;
  RayHit* best = nullptr;
  bool found = false;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    if (!filter->Counts(*r.m_hitCollisionObject, part)) return m_closestHitFraction;
    best->object = r.m_hitCollisionObject;
    best->part = part;
    best->fraction = r.m_hitFraction;
    best->normal = normalInWorld ? r.m_hitNormalLocal
                                 : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    best->point = r.m_hitPointLocal;
    found = true;
    m_closestHitFraction = r.m_hitFraction;
    return m_closestHitFraction;
  }
};

// A ray (kSphere false) or a sphere of `radius` swept along from -> to.
template <bool kSphere>
struct Walk {
  btVector3 from, to, dir;
  btScalar radius;
  int group;
  const RayFilter& filter;
  RayHit& hit;
  btScalar best = 1;  // the nearest counting hit so far
  bool found = false;
  // Per axis (x, y, z, and a fourth lane left out): 1 / dir (infinite along an axis the ray
  // does not move on), and whether the ray enters a box by its upper face; a node then costs a
  // few vector operations and no division. The compiler's own vectors, so any processor with
  // four-wide instructions uses them.
  using V4 = lanes::F4;
  using M4 = lanes::I4;
  V4 origin4, inv4, grow4;  // fourth lanes unused
  M4 upper4;

  Walk(const btVector3& f, const btVector3& t, btScalar r, int g, const RayFilter& fl, RayHit& h)
      : from(f), to(t), dir(t - f), radius(r), group(g), filter(fl), hit(h) {
    origin4 = V4{from.x(), from.y(), from.z(), 0};
    const float ix = 1 / dir.x(), iy = 1 / dir.y(), iz = 1 / dir.z();
    inv4 = V4{ix, iy, iz, 0};
    upper4 = M4{-int(std::signbit(ix)), -int(std::signbit(iy)), -int(std::signbit(iz)), 0};
    grow4 = V4{r, r, r, 0};
  }

  // Keep y when either is not a number, as the processor's own max and min do.
  static V4 Max(V4 x, V4 y) { return x > y ? x : y; }
  static V4 Min(V4 x, V4 y) { return x < y ? x : y; }

  // Per axis, where the segment enters the box's slab (grown by a swept sphere's radius; not
  // before its start) and where it leaves it (not past the best hit). An axis the ray does not
  // move on gives infinities, or 0 * infinity (not a number) on a face, which the comparisons
  // leave out: max and min keep their second operand then, so neither is ever not a number.
  void Slab(const btDbvtVolume& v, V4& t0, V4& t1) const {
    V4 lo = lanes::Load(v.Mins()), hi = lanes::Load(v.Maxs());
    if constexpr (kSphere) {
      lo -= grow4;
      hi += grow4;
    }
    const M4 h = reinterpret_cast<M4>(hi), l = reinterpret_cast<M4>(lo);
    const V4 a = (reinterpret_cast<V4>((h & upper4) | (l & ~upper4)) - origin4) * inv4;
    const V4 b = (reinterpret_cast<V4>((l & upper4) | (h & ~upper4)) - origin4) * inv4;
    t0 = Max(a, V4{0, 0, 0, 0});
    t1 = Min(b, V4{best, best, best, best});
  }

  // Where the segment enters the box, if before the best hit.
  bool Enter(const btDbvtVolume& v, btScalar& enter) const {
    V4 t0, t1;
    Slab(v, t0, t1);
    // Over x, y and z only: the fourth lane holds whatever the box stored there.
    float near = t0[0] > t0[1] ? t0[0] : t0[1];
    near = near > t0[2] ? near : t0[2];
    float far = t1[0] < t1[1] ? t1[0] : t1[1];
    far = far < t1[2] ? far : t1[2];
    if (near > far) return false;
    enter = near;
    return true;
  }

  // Enter for two boxes at once. The four sums over the axes (each box's entry, and its exit
  // negated so that it too is a largest) are made side by side from the slabs turned on their
  // side; the largest of numbers is the same in any order, so each entry and each answer is
  // Enter's to the bit.
  void EnterBoth(const btDbvtVolume& va, const btDbvtVolume& vb, bool& inA, btScalar& ta, bool& inB,
                 btScalar& tb) const {
    V4 a0, a1, b0, b1;
    Slab(va, a0, a1);
    Slab(vb, b0, b1);
    const V4 negate{-0.0f, -0.0f, -0.0f, -0.0f};
    a1 = reinterpret_cast<V4>(reinterpret_cast<M4>(a1) ^ reinterpret_cast<M4>(negate));
    b1 = reinterpret_cast<V4>(reinterpret_cast<M4>(b1) ^ reinterpret_cast<M4>(negate));
    const V4 in01 = __builtin_shufflevector(a0, b0, 0, 4, 1, 5);   // entries: x x y y
    const V4 in2 = __builtin_shufflevector(a0, b0, 2, 6, 3, 7);    // z z
    const V4 out01 = __builtin_shufflevector(a1, b1, 0, 4, 1, 5);  // exits negated
    const V4 out2 = __builtin_shufflevector(a1, b1, 2, 6, 3, 7);
    const V4 x = __builtin_shufflevector(in01, out01, 0, 1, 4, 5);
    const V4 y = __builtin_shufflevector(in01, out01, 2, 3, 6, 7);
    const V4 z = __builtin_shufflevector(in2, out2, 0, 1, 4, 5);
    const V4 m = Max(x, Max(y, z));  // entry a, entry b, -exit a, -exit b
    ta = m[0];
    tb = m[1];
    inA = !(m[0] > -m[2]);
    inB = !(m[1] > -m[3]);
  }

  void Found(const btCollisionObject* obj, int part, btScalar t, const btVector3& n, const btVector3& at) {
    if (t < best && filter.Counts(*obj, part)) {
      best = t;
      found = true;
      hit = {obj, part, t, n, at};
    }
  }

  void Leaf(const btDbvtNode* leaf) {
    const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!obj || !(proxy->m_collisionFilterMask & group)) return;
    if (!filter.Wanted(*obj)) return;
    Object(obj);
  }

  // One shape at `pose`: false when it is not one the exact tests know.
  bool Primitive(const btCollisionObject* obj, int part, const btCollisionShape& shape, const btTransform& pose) {
    btScalar t;
    btVector3 n, at(0, 0, 0);
    bool known;
    bool struck;
    if constexpr (kSphere)
      struck = SpherePrimitive(shape, pose, from, to, radius, t, n, at, known);
    else
      struck = RayPrimitive(shape, pose, from, to, t, n, known);
    if (struck) Found(obj, part, t, n, at);
    return known;
  }

  void Object(const btCollisionObject* obj) {
    const btCollisionShape& shape = *obj->getCollisionShape();
    if (Primitive(obj, -1, shape, obj->getWorldTransform())) return;
    // A body of several shapes: each child as a shape of its own where it can be.
    if (shape.isCompound()) {
      const auto& c = static_cast<const btCompoundShape&>(shape);
      bool all = true;
      for (int i = 0; i < c.getNumChildShapes(); ++i)
        all = Primitive(obj, i, *c.getChildShape(i), obj->getWorldTransform() * c.getChildTransform(i)) && all;
      if (all) return;
    }
    const btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), to);
    bool got;
    if constexpr (kSphere) {
      const btSphereShape ball(radius);
      OneObjectSwept cb;
      cb.filter = &filter;
      cb.best = &hit;
      cb.m_closestHitFraction = best;
      cb.m_collisionFilterGroup = group;
      btCollisionWorld::objectQuerySingle(&ball, start, end, const_cast<btCollisionObject*>(obj), &shape,
                                          obj->getWorldTransform(), cb, 0);
      got = cb.found;
    } else {
      OneObject cb;
      cb.filter = &filter;
      cb.best = &hit;
      cb.m_closestHitFraction = best;
      cb.m_collisionFilterGroup = group;
      btCollisionWorld::rayTestSingle(start, end, const_cast<btCollisionObject*>(obj), &shape,
                                      obj->getWorldTransform(), cb);
      got = cb.found;
    }
    if (got) {
      best = hit.fraction;
      found = true;
    }
  }

  // Nearest child first; a node whose box the ray enters past the best hit is left alone. The
  // nearer child is gone on with at once, only the farther is put by.
  bool Tree(const btDbvtNode* root) {
    if (!root) return true;
    struct Entry {
      const btDbvtNode* node;
      btScalar enter;
    };
    constexpr int kStack = 128;
    Entry stack[kStack];
    int n = 0;
    Entry e{root, 0};
    if (!Enter(root->volume, e.enter)) return true;
    for (;;) {
      if (e.enter <= best) {
        if (e.node->isleaf()) {
          Leaf(e.node);
        } else {
          const btDbvtNode* a = e.node->childs[0];
          const btDbvtNode* b = e.node->childs[1];
          btScalar ta, tb;
          bool inA, inB;
          EnterBoth(a->volume, b->volume, inA, ta, inB, tb);
          if (inA && inB) {
            if (n + 1 > kStack) return false;  // a tree this deep is not walked here
            if (tb > ta) {
              stack[n++] = {b, tb};
              e = {a, ta};
            } else {
              stack[n++] = {a, ta};
              e = {b, tb};
            }
            continue;
          }
          if (inA || inB) {
            e = inA ? Entry{a, ta} : Entry{b, tb};
            continue;
          }
        }
      }
      if (n == 0) return true;
      e = stack[--n];
    }
  }

  // Metres a kept line's box reaches round the stretch it was gathered for, so the next casts
  // of a car that drifts or bobs a little still lie within it; and the margin past that (and a
  // sphere's radius) within which still boxes are kept, far beyond any rounding of a box test.
  static constexpr btScalar kLineSlack = 0.25f, kLineMargin = 0.01f;

  // Whether the cast up to `upTo` (of its length) lies within the line's box.
  bool Within(const CastLine& line, btScalar upTo) const {
    const btVector3 end = upTo < 1 ? from + dir * upTo : to;
    btVector3 lo = from, hi = from;
    lo.setMin(end);
    hi.setMax(end);
    return lo.x() >= line.lo[0] && lo.y() >= line.lo[1] && lo.z() >= line.lo[2] && hi.x() <= line.hi[0] &&
           hi.y() <= line.hi[1] && hi.z() <= line.hi[2];
  }

  // Whether `line` holds another still set, or falls short of the cast up to `upTo`.
  bool Stale(const CastLine& line, uint64_t stamp, btScalar upTo) const {
    return line.stamp != stamp || line.radius != radius || !Within(line, upTo);
  }

  // The still set's answer from the boxes `line` keeps: false (nothing changed) when it cannot
  // be had from them alone. Every still box meeting the line's box (grown by a sphere's radius)
  // is kept, so a cast lying within that box up to its answer could have met no other still
  // shape before the answer: every other is entered farther on, by more than any rounding.
  // The kept shapes the cast enters are tested one by one as the walk tests a shape; the
  // nearest counting hit is the walk's answer too when it is the only one that near (the walk
  // would take the first of equals in its own order) and lies inside its shape's box (the
  // walk reaches a shape only through its box).
  bool FromLine(const CastLine& line, uint64_t stamp) {
    if (line.stamp != stamp || line.radius != radius || line.count < 0) return false;
    const btScalar best0 = best;
    const bool found0 = found;
    const RayHit hit0 = hit;
    btScalar nearest = best0, nearestEnter = 0;
    RayHit nearestHit;
    bool tie = false, got = false;
    for (int i = 0; i < line.count; ++i) {
      // Each kept shape as the walk could meet it first: entered before the moving set's hit.
      best = best0;
      const auto* leaf = static_cast<const btDbvtNode*>(line.near[i]);
      btScalar enter;
      if (!Enter(leaf->volume, enter) || enter > best0) continue;
      // What the walk's leaf looks at (Leaf).
      const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
      const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (!obj || !(proxy->m_collisionFilterMask & group) || !filter.Wanted(*obj)) continue;
      found = false;
      Object(obj);
      if (!found) continue;
      if (best < nearest) {
        nearest = best;
        nearestEnter = enter;
        nearestHit = hit;
        got = true;
        tie = false;
      } else if (best == nearest) {
        tie = true;
      }
    }
    best = best0;
    found = found0;
    hit = hit0;
    if (tie || (got && nearest < nearestEnter) || !Within(line, nearest)) return false;
    if (got) {
      best = nearest;
      found = true;
      hit = nearestHit;
    }
    return true;
  }

  // The still boxes round the stretch of line the casts to come will want: from this cast's start
  // to `line.reach` of its lengths past its end, or, with a reach below 0, as far as its answer.
  void Gather(const btDbvt& still, CastLine& line, uint64_t stamp) {
    btVector3 lo = from, hi = from;
    if (line.reach >= 0) {
      const btVector3 ahead = to + dir * btScalar(line.reach);
      lo.setMin(to);
      hi.setMax(to);
      lo.setMin(ahead);
      hi.setMax(ahead);
    } else {
      const btVector3 end = best < 1 ? from + dir * best : to;
      lo.setMin(end);
      hi.setMax(end);
    }
    const btScalar grow = radius + kLineMargin;
    const btVector3 slack(kLineSlack, kLineSlack, kLineSlack), margin(grow, grow, grow);
    lo -= slack;
    hi += slack;
    line.stamp = stamp;
    line.radius = radius;
    for (int i = 0; i < 3; ++i) {
      line.lo[i] = lo[i];
      line.hi[i] = hi[i];
    }
    lo -= margin;
    hi += margin;
    line.count = 0;
    if (!still.m_root) return;
    constexpr int kKept = int(sizeof line.near / sizeof line.near[0]);
    constexpr int kStack = 128;
    const btDbvtNode* stack[kStack];
    int n = 0;
    stack[n++] = still.m_root;
    while (n > 0) {
      const btDbvtNode* node = stack[--n];
      const btVector3 &mi = node->volume.Mins(), &mx = node->volume.Maxs();
      if (!(mi.x() <= hi.x() && mi.y() <= hi.y() && mi.z() <= hi.z() && mx.x() >= lo.x() && mx.y() >= lo.y() &&
            mx.z() >= lo.z()))
        continue;
      if (node->isleaf()) {
        if (line.count == kKept) {
          line.count = -1;
          return;
        }
        line.near[line.count++] = node;
      } else if (n + 2 > kStack) {
        line.count = -1;
        return;
      } else {
        stack[n++] = node->childs[0];
        stack[n++] = node->childs[1];
      }
    }
  }

  bool Everything(const btDbvtBroadphase& broadphase, CastLine* line = nullptr, uint64_t stamp = 0) {
    // Moving shapes first: they are fewer, and a near hit there cuts the walk of the still ones.
    for (const btDbvt& set : broadphase.m_sets) {
      const bool still = line && &set == &broadphase.m_sets[1];
      if (still && FromLine(*line, stamp)) continue;
      // A stretch reaching ahead is gathered for this cast as it stands, and answers it.
      if (still && line->reach >= 0 && Stale(*line, stamp, 1)) {
        Gather(set, *line, stamp);
        if (FromLine(*line, stamp)) continue;
      }
      if (!Tree(set.m_root)) {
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
        } all(*this);
        const btVector3 grow(radius, radius, radius);
        const_cast<btDbvtBroadphase&>(broadphase).rayTest(from, to, all, -grow, grow);
        break;
      }
      // One reaching as far as the cast struck is gathered once the walk has found that; neither
      // is gathered again when too many boxes were there, or two shapes equally near.
      if (still && line->reach < 0 && Stale(*line, stamp, best)) Gather(set, *line, stamp);
    }
    return found;
  }
};

}  // namespace

bool RayHitOn(const btCollisionObject& object, const btVector3& from, const btVector3& to, int group,
              const RayFilter& filter, RayHit& hit) {
  Walk<false> w(from, to, 0, group, filter, hit);
  if (filter.Wanted(object)) w.Object(&object);
  return w.found;
}

bool NearestRayHit(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to, int group,
                   const RayFilter& filter, RayHit& hit, CastLine* line, uint64_t stillStamp) {
  Walk<false> w(from, to, 0, group, filter, hit);
  return w.Everything(broadphase, line, stillStamp);
}

bool NearestSphereHit(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to, btScalar radius,
                      int group, const RayFilter& filter, RayHit& hit, CastLine* line, uint64_t stillStamp) {
  Walk<true> w(from, to, radius, group, filter, hit);
  return w.Everything(broadphase, line, stillStamp);
}

}  // namespace ish
