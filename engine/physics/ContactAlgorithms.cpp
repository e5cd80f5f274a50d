#include "engine/physics/ContactAlgorithms.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <typeinfo>

#include "engine/physics/LaneTransforms.h"

// Bullet's switch between its two ways of sorting a full manifold's points (three-point areas
// unless set otherwise), which its headers leave out.
extern bool gContactCalcArea3Points;

namespace ish {

namespace {
using lanes::F4;
using lanes::InvXform;
using lanes::Place;
}  // namespace

namespace {
// The pair's part and index numbers, which the result keeps to itself.
struct Parts : btManifoldResult {
  static constexpr int btManifoldResult::*kPart0 = &Parts::m_partId0;
  static constexpr int btManifoldResult::*kPart1 = &Parts::m_partId1;
  static constexpr int btManifoldResult::*kIndex0 = &Parts::m_index0;
  static constexpr int btManifoldResult::*kIndex1 = &Parts::m_index1;
};
}  // namespace

PointAdder::PointAdder(btManifoldResult* out)
    : out_(out), o0_(out->getBody0Internal()), o1_(out->getBody1Internal()), manifold_(out->getPersistentManifold()) {
  constexpr int kOwnFlags = btCollisionObject::CF_HAS_CONTACT_STIFFNESS_DAMPING | btCollisionObject::CF_HAS_FRICTION_ANCHOR;
  plain_ = typeid(*out) == typeid(btManifoldResult) && !gContactAddedCallback && !gContactStartedCallback &&
           !((o0_->getCollisionFlags() | o1_->getCollisionFlags()) & kOwnFlags) &&
           gCalculateCombinedFrictionCallback == &btManifoldResult::calculateCombinedFriction &&
           gCalculateCombinedRestitutionCallback == &btManifoldResult::calculateCombinedRestitution &&
           gCalculateCombinedRollingFrictionCallback == &btManifoldResult::calculateCombinedRollingFriction &&
           gCalculateCombinedSpinningFrictionCallback == &btManifoldResult::calculateCombinedSpinningFriction;
  if (!plain_) return;
  breaking_ = manifold_->getContactBreakingThreshold();
  swapped_ = manifold_->getBody0() != o0_;
}

void PointAdder::Add(const btVector3& normalOnBInWorld, const btVector3& pointInWorld, btScalar depth) {
  if (!plain_) return out_->addContactPoint(normalOnBInWorld, pointInWorld, depth);
  if (depth > breaking_) return;
  if (!combined_) Combine();
  const btVector3 pointA =
      lanes::Vector(lanes::Load(pointInWorld) + lanes::Load(normalOnBInWorld) * lanes::Splat(depth));
  const btVector3 localA = InvXform((swapped_ ? o1_ : o0_)->getWorldTransform(), pointA);
  const btVector3 localB = InvXform((swapped_ ? o0_ : o1_)->getWorldTransform(), pointInWorld);
  // A test's points mostly share one normal, and so the friction directions made of it.
  if (!planed_ || std::memcmp(plane_, &normalOnBInWorld[0], sizeof plane_) != 0) {
    planed_ = true;
    std::memcpy(plane_, &normalOnBInWorld[0], sizeof plane_);
    btPlaneSpace1(normalOnBInWorld, dir1_, dir2_);
  }
  const int insertIndex = Nearest(localA);
  if (insertIndex >= 0) {
    // replaceContactPoint, written in place: the kept point's impulses, age and user data stay.
    Fill(manifold_->getContactPoint(insertIndex), localA, localB, pointA, pointInWorld, normalOnBInWorld, depth);
    return;
  }
  // addManifoldPoint, written in place: the next free place, or on a full manifold the one its
  // sort gives up, made anew.
  const int n = manifold_->getNumContacts();
  btManifoldPoint* p;
  if (n < MANIFOLD_CACHE_SIZE) {
    manifold_->setNumContacts(n + 1);
    p = &manifold_->getContactPoint(n);
  } else if (gContactCalcArea3Points) {
    p = &manifold_->getContactPoint(Displaced(localA, depth));
    manifold_->clearUserCache(*p);
  } else {
    btManifoldPoint newPt(localA, localB, normalOnBInWorld, depth);
    Fill(newPt, localA, localB, pointA, pointInWorld, normalOnBInWorld, depth);
    manifold_->addManifoldPoint(newPt);
    return;
  }
  Fill(*p, localA, localB, pointA, pointInWorld, normalOnBInWorld, depth);
  p->m_userPersistentData = nullptr;
  p->m_appliedImpulse = 0;
  p->m_prevRHS = 0;
  p->m_appliedImpulseLateral1 = 0;
  p->m_appliedImpulseLateral2 = 0;
  p->m_lifeTime = 0;
}

// btPersistentManifold::sortCachedPoints by its three-point areas: the deepest point stays, and
// the new one takes the place whose loss leaves the largest area. The four areas are worked one
// to a lane, each lane with Bullet's own products and sums in their order:
//   area i = |(new - p_i) x (q_i - r_i)|^2, p = (1, 0, 0, 0), q = (3, 3, 3, 2), r = (2, 2, 1, 1).
int PointAdder::Displaced(const btVector3& localA, btScalar depth) const {
  int deepest = -1;
  btScalar maxPenetration = depth;
  for (int i = 0; i < MANIFOLD_CACHE_SIZE; i++)
    if (manifold_->getContactPoint(i).getDistance() < maxPenetration)
      deepest = i, maxPenetration = manifold_->getContactPoint(i).getDistance();
  // Each axis of the kept points, one point to a lane.
  const F4 p0 = lanes::Load(manifold_->getContactPoint(0).m_localPointA);
  const F4 p1 = lanes::Load(manifold_->getContactPoint(1).m_localPointA);
  const F4 p2 = lanes::Load(manifold_->getContactPoint(2).m_localPointA);
  const F4 p3 = lanes::Load(manifold_->getContactPoint(3).m_localPointA);
  const F4 xy01 = __builtin_shufflevector(p0, p1, 0, 4, 1, 5), xy23 = __builtin_shufflevector(p2, p3, 0, 4, 1, 5);
  const F4 z01 = __builtin_shufflevector(p0, p1, 2, 6, 3, 7), z23 = __builtin_shufflevector(p2, p3, 2, 6, 3, 7);
  auto from = [&](F4 c, btScalar at) { return lanes::Splat(at) - __builtin_shufflevector(c, c, 1, 0, 0, 0); };
  auto along = [](F4 c) { return __builtin_shufflevector(c, c, 3, 3, 3, 2) - __builtin_shufflevector(c, c, 2, 2, 1, 1); };
  const F4 cx = __builtin_shufflevector(xy01, xy23, 0, 1, 4, 5), cy = __builtin_shufflevector(xy01, xy23, 2, 3, 6, 7),
           cz = __builtin_shufflevector(z01, z23, 0, 1, 4, 5);
  const F4 a[3] = {from(cx, localA[0]), from(cy, localA[1]), from(cz, localA[2])};
  const F4 b[3] = {along(cx), along(cy), along(cz)};
  const F4 x = a[1] * b[2] - a[2] * b[1], y = a[2] * b[0] - a[0] * b[2], z = a[0] * b[1] - a[1] * b[0];
  F4 area = (x * x + y * y) + z * z;
  if (deepest >= 0) area[deepest] = 0;
  const int biggest = btVector4(area[0], area[1], area[2], area[3]).closestAxis4();
  return biggest < 0 ? 0 : biggest;
}

// All of a new point but what replaceContactPoint keeps of the point it writes over.
void PointAdder::Fill(btManifoldPoint& p, const btVector3& localA, const btVector3& localB, const btVector3& onA,
                      const btVector3& onB, const btVector3& normalOnB, btScalar depth) const {
  p.m_localPointA = localA;
  p.m_localPointB = localB;
  p.m_positionWorldOnB = onB;
  p.m_positionWorldOnA = onA;
  p.m_normalWorldOnB = normalOnB;
  p.m_distance1 = depth;
  p.m_combinedFriction = friction_;
  p.m_combinedRollingFriction = rolling_;
  p.m_combinedSpinningFriction = spinning_;
  p.m_combinedRestitution = restitution_;
  p.m_partId0 = part0_;
  p.m_partId1 = part1_;
  p.m_index0 = index0_;
  p.m_index1 = index1_;
  p.m_contactPointFlags = 0;
  p.m_contactMotion1 = 0;
  p.m_contactMotion2 = 0;
  p.m_contactCFM = 0;
  p.m_contactERP = 0;
  p.m_frictionCFM = 0;
  p.m_lateralFrictionDir1 = dir1_;
  p.m_lateralFrictionDir2 = dir2_;
}

// Made at the first point kept, as Bullet makes them for each point (the same sums each time),
// by btManifoldResult's own combining rules written out: the frictions kept within ten.
void PointAdder::Combine() {
  combined_ = true;
  auto within = [](btScalar f) {
    constexpr btScalar kMost = 10;
    if (f < -kMost) f = -kMost;
    if (f > kMost) f = kMost;
    return f;
  };
  const btScalar f0 = o0_->getFriction(), f1 = o1_->getFriction();
  friction_ = within(f0 * f1);
  restitution_ = o0_->getRestitution() * o1_->getRestitution();
  rolling_ = within(o0_->getRollingFriction() * f1 + o1_->getRollingFriction() * f0);
  spinning_ = within(o0_->getSpinningFriction() * f1 + o1_->getSpinningFriction() * f0);
  part0_ = out_->*(swapped_ ? Parts::kPart1 : Parts::kPart0);
  part1_ = out_->*(swapped_ ? Parts::kPart0 : Parts::kPart1);
  index0_ = out_->*(swapped_ ? Parts::kIndex1 : Parts::kIndex0);
  index1_ = out_->*(swapped_ ? Parts::kIndex0 : Parts::kIndex1);
}

// btPersistentManifold::getCacheEntry: the kept point nearest on A within the breaking distance.
int PointAdder::Nearest(const btVector3& localA) const {
  btScalar shortest = breaking_ * breaking_;
  int nearest = -1;
  const F4 at = lanes::Load(localA);
  for (int i = 0, n = manifold_->getNumContacts(); i < n; ++i) {
    const F4 d = lanes::Load(manifold_->getContactPoint(i).m_localPointA) - at;
    const btScalar dist = lanes::Dot3(d, d);
    if (dist < shortest) shortest = dist, nearest = i;
  }
  return nearest;
}

namespace {

enum class Kind { SphereBox, CapsuleBox, BoxBox, SensedCompound, SensedSphereCapsule, SphereSphere };

// btBoxShape::getHalfExtentsWithMargin without its three calls for the margin (a box's is its own).
btVector3 HalfWithMargin(const btBoxShape* box) {
  const btScalar m = box->getMarginNV();
  return box->getHalfExtentsWithoutMargin() + btVector3(m, m, m);
}

const btCapsuleShape* CapsuleOf(const btCollisionObjectWrapper* w) {
  return static_cast<const btCapsuleShape*>(w->getCollisionShape());
}

// The axis `step` (1 or 2) after axis k, round the three.
int Other(int k, int step) {
  const int i = k + step;
  return i < 3 ? i : i - 3;
}

// One closest point of a pair: the normal points from the box side to the other, `onBox` is
// on the box's surface and `onOther` on the other shape's.
struct Near {
  btScalar distance;
  btVector3 normal, onBox, onOther;
};

// Reports a point the way Bullet's tests do. The manifold result's B is the second wrapper.
void Report(PointAdder& out, bool boxIsB, const Near& p) {
  if (boxIsB)
    out.Add(p.normal, p.onBox, p.distance);
  else
    out.Add(-p.normal, p.onOther, p.distance);
}

// Sphere against a box as GJK sees it: the box's inner block grown by its margin (round edges),
// the sphere a point grown by its radius. Exact in every pose, deep ones too.
Near SphereBox(const btCollisionObjectWrapper* sphereW, const btCollisionObjectWrapper* boxW) {
  const auto* sphere = static_cast<const btSphereShape*>(sphereW->getCollisionShape());
  const auto* box = static_cast<const btBoxShape*>(boxW->getCollisionShape());
  const btTransform& tb = boxW->getWorldTransform();
  const btVector3 centre = sphereW->getWorldTransform().getOrigin();
  const btVector3 c = InvXform(tb, centre);
  const btVector3& h = box->getHalfExtentsWithoutMargin();
  const btScalar grow = box->getMarginNV() + sphere->getRadius();
  btVector3 q(std::clamp(c.x(), -h.x(), h.x()), std::clamp(c.y(), -h.y(), h.y()), std::clamp(c.z(), -h.z(), h.z()));
  using lanes::Load;
  using lanes::Splat;
  // btVector3's sums and products, lane by lane (its division a product by the inverse).
  const F4 away = Load(c) - Load(q);
  const btScalar len2 = lanes::Dot3(away, away);
  btVector3 n;
  btScalar distance;
  if (len2 > btScalar(1e-12)) {
    const btScalar len = std::sqrt(len2);
    n = lanes::Vector(away * Splat(btScalar(1) / len));
    distance = len - grow;
  } else {
    // The centre is inside the inner block: out through the nearest face.
    int k = 0;
    btScalar best = h[0] - std::fabs(c[0]);
    for (int i = 1; i < 3; ++i)
      if (h[i] - std::fabs(c[i]) < best) best = h[i] - std::fabs(c[i]), k = i;
    n.setZero();
    n[k] = c[k] < 0 ? -1 : 1;
    q = c;
    q[k] = n[k] * h[k];
    distance = -best - grow;
  }
  const Place place(tb);
  const F4 normal = place.Turn(n);
  const F4 onBox = place(lanes::Vector(Load(q) + Load(n) * Splat(box->getMarginNV())));
  return {distance, lanes::Vector(normal), lanes::Vector(onBox),
          lanes::Vector(Load(centre) - normal * Splat(sphere->getRadius()))};
}

// Sphere against a capsule: the sphere's centre against the capsule's core segment. The
// capsule plays the box's part in the result (its side is `onBox`).
Near SphereCapsule(const btCollisionObjectWrapper* sphereW, const btCollisionObjectWrapper* capW) {
  const btScalar rs = static_cast<const btSphereShape*>(sphereW->getCollisionShape())->getRadius();
  const btCapsuleShape* cap = CapsuleOf(capW);
  btVector3 along(0, 0, 0);
  along[cap->getUpAxis()] = cap->getHalfHeight();
  const btTransform& tc = capW->getWorldTransform();
  const btVector3 p = tc * -along, d = tc * along - p;
  const btVector3 c = sphereW->getWorldTransform().getOrigin();
  const btScalar dd = d.length2();
  const btScalar t = dd > 0 ? std::clamp((c - p).dot(d) / dd, btScalar(0), btScalar(1)) : btScalar(0);
  const btVector3 q = p + d * t;
  btVector3 n = c - q;
  const btScalar len = n.length();
  n = len > btScalar(1e-6) ? n / len : btVector3(0, 1, 0);
  return {len - rs - cap->getRadius(), n, q + n * cap->getRadius(), c - n * rs};
}

// The face of the box (axis k, side s) that a point in its frame lies farthest out from.
int FarthestFace(const btVector3& p, const btVector3& half, btScalar& side) {
  int k = 0;
  btScalar best = std::fabs(p[0]) - half[0];
  for (int i = 1; i < 3; ++i)
    if (std::fabs(p[i]) - half[i] > best) best = std::fabs(p[i]) - half[i], k = i;
  side = p[k] < 0 ? -1 : 1;
  return k;
}

// A capsule whose whole core segment stands over the flat part of one face of the box: the
// nearest point is under one end, at the end's height over the face less the radius. False
// elsewhere (near edges, the core inside the box).
bool CapsuleBox(const btCollisionObjectWrapper* capW, const btCollisionObjectWrapper* boxW, Near& near) {
  const auto* cap = static_cast<const btCapsuleShape*>(capW->getCollisionShape());
  const auto* box = static_cast<const btBoxShape*>(boxW->getCollisionShape());
  const btTransform& tb = boxW->getWorldTransform();
  const btTransform& tc = capW->getWorldTransform();
  btVector3 along(0, 0, 0);
  along[cap->getUpAxis()] = cap->getHalfHeight();
  const btVector3 ends[2] = {tc * along, tc * -along};
  const btVector3 p[2] = {InvXform(tb, ends[0]), InvXform(tb, ends[1])};
  const btVector3& h = box->getHalfExtentsWithoutMargin();
  btScalar s;
  const int k = FarthestFace((p[0] + p[1]) * btScalar(0.5), h, s);
  const int u = Other(k, 1), v = Other(k, 2);
  for (const btVector3& e : p)
    if (std::fabs(e[u]) > h[u] || std::fabs(e[v]) > h[v] || s * e[k] < h[k]) return false;
  const int low = s * p[1][k] < s * p[0][k] ? 1 : 0;
  const btScalar height = s * p[low][k] - h[k] - box->getMarginNV();
  btVector3 n(0, 0, 0);
  n[k] = s;
  const btVector3 normal = tb.getBasis() * n;
  near = {height - cap->getRadius(), normal, ends[low] - normal * height, ends[low] - normal * cap->getRadius()};
  return true;
}

// A box over one face of a still box, near enough to the face's middle that the face's normal
// is the axis of least overlap: the contact is the small box's face turned most to the big one,
// its corners under the big face (as the box-box clipper finds them there). False elsewhere:
// over an edge, or sunk deeper than it stands off the face's rim or than either box is thick.
bool BoxOnFace(const btCollisionObjectWrapper* smallW, const btCollisionObjectWrapper* bigW, bool bigIsB,
               btManifoldResult* out) {
  const auto* small = static_cast<const btBoxShape*>(smallW->getCollisionShape());
  const auto* big = static_cast<const btBoxShape*>(bigW->getCollisionShape());
  const btTransform& tb = bigW->getWorldTransform();
  const btTransform rel = lanes::InverseTimes(tb, smallW->getWorldTransform());
  const btMatrix3x3& r = rel.getBasis();  // columns: the small box's axes in the big one's frame
  const btVector3& c = rel.getOrigin();
  const btVector3 a = HalfWithMargin(small);
  const btVector3 H = HalfWithMargin(big);
  btVector3 reach;  // the small box's half size along each of the big one's axes
  for (int i = 0; i < 3; ++i)
    reach[i] = a[0] * std::fabs(r[i][0]) + a[1] * std::fabs(r[i][1]) + a[2] * std::fabs(r[i][2]);
  btScalar s;
  const int k = FarthestFace(c, H, s);
  const int u = Other(k, 1), v = Other(k, 2);
  const btScalar rim = std::min(H[u] - std::fabs(c[u]) - reach[u], H[v] - std::fabs(c[v]) - reach[v]);
  const btScalar depth = H[k] - (s * c[k] - reach[k]);
  if (depth < 0) return true;  // apart along the face's normal: no points, as the clipper finds
  if (depth >= rim || depth >= H[k] || depth >= std::min(a[0], std::min(a[1], a[2]))) return false;
  // The small box's face most against the big face's normal.
  int f = 0;
  for (int i = 1; i < 3; ++i)
    if (std::fabs(r[k][i]) > std::fabs(r[k][f])) f = i;
  const btScalar sf = s * r[k][f] > 0 ? -1 : 1;
  // btVector3's sums and products, lane by lane.
  using lanes::Load;
  using lanes::Splat;
  auto column = [&](int i) { return F4{r[0][i], r[1][i], r[2][i], 0}; };
  const F4 mid = Load(c) + column(f) * Splat(sf * a[f]);
  const int g = Other(f, 1), l = Other(f, 2);
  const F4 eg = column(g) * Splat(a[g]), el = column(l) * Splat(a[l]);
  btVector3 n(0, 0, 0);
  n[k] = s;
  const Place place(tb);
  const F4 normal = place.Turn(n);
  const F4 corners[4] = {mid + eg + el, mid - eg + el, mid - eg - el, mid + eg - el};
  PointAdder add(out);
  for (const F4& p : corners) {
    const btScalar d = H[k] - s * p[k];
    if (d < 0) continue;
    const F4 at = (Splat(p[0]) * place.c0 + Splat(p[1]) * place.c1) + Splat(p[2]) * place.c2 + place.origin;
    Report(add, bigIsB, {-d, lanes::Vector(normal), lanes::Vector(at + normal * Splat(d)), lanes::Vector(at)});
  }
  return true;
}

// Bullet's sphere-sphere test, step for step, its point added by ours: the manifold holds this
// step's one point, or none, and is not refreshed.
void Spheres(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1, btManifoldResult* out,
             btPersistentManifold& manifold) {
  const btVector3 diff = w0->getWorldTransform().getOrigin() - w1->getWorldTransform().getOrigin();
  const btScalar len = diff.length();
  const btScalar r0 = static_cast<const btSphereShape*>(w0->getCollisionShape())->getRadius();
  const btScalar r1 = static_cast<const btSphereShape*>(w1->getCollisionShape())->getRadius();
  manifold.clearManifold();
  if (len > (r0 + r1 + out->m_closestPointDistanceThreshold)) return;
  btVector3 normalOnB(1, 0, 0);
  if (len > SIMD_EPSILON) normalOnB = diff / len;
  PointAdder(out).Add(normalOnB, w1->getWorldTransform().getOrigin() + r1 * normalOnB, len - (r0 + r1));
}

// Bullet's box-box clipper where ours do not reach (two moving boxes, a box over an edge), run
// as Bullet's box-box test runs it on a manifold it does not own, its points added by ours.
void Clip(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1, const btDispatcherInfo& info,
          btManifoldResult* out) {
  struct Through : btDiscreteCollisionDetectorInterface::Result {
    btManifoldResult* out;
    PointAdder add;
    explicit Through(btManifoldResult* o) : out(o), add(o) {}
    void setShapeIdentifiersA(int part, int index) override {
      out->setShapeIdentifiersA(part, index);
      add = PointAdder(out);
    }
    void setShapeIdentifiersB(int part, int index) override {
      out->setShapeIdentifiersB(part, index);
      add = PointAdder(out);
    }
    void addContactPoint(const btVector3& normal, const btVector3& point, btScalar depth) override {
      add.Add(normal, point, depth);
    }
  } through(out);
  btDiscreteCollisionDetectorInterface::ClosestPointInput input;
  input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
  input.m_transformA = w0->getWorldTransform();
  input.m_transformB = w1->getWorldTransform();
  btBoxBoxDetector detector(static_cast<const btBoxShape*>(w0->getCollisionShape()),
                            static_cast<const btBoxShape*>(w1->getCollisionShape()));
  detector.getClosestPoints(input, through, info.m_debugDraw);
}

// A pair with a trigger on either side only asks whether the shapes meet: its manifold holds
// the one point of this step (the contact pass reads its depth and which child it touches).
void Only(btPersistentManifold* m, const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
          bool boxIsB, const Near& p, btScalar threshold) {
  if (p.distance >= threshold) return m->clearManifold();
  const bool swapped = m->getBody0() != w0->getCollisionObject();
  const btCollisionObjectWrapper* wa = swapped ? w1 : w0;
  const btCollisionObjectWrapper* wb = swapped ? w0 : w1;
  // Seen from the manifold's second body: B is the box side when the box is w1 and unswapped.
  const bool boxOnB = boxIsB != swapped;
  const btVector3& onA = boxOnB ? p.onOther : p.onBox;
  const btVector3& onB = boxOnB ? p.onBox : p.onOther;
  if (m->getNumContacts() != 1) {
    m->clearManifold();
    m->addManifoldPoint(btManifoldPoint());
  }
  // Written over the last step's point: nothing else of it is read.
  btManifoldPoint& pt = m->getContactPoint(0);
  pt.m_localPointA = InvXform(wa->getCollisionObject()->getWorldTransform(), onA);
  pt.m_localPointB = InvXform(wb->getCollisionObject()->getWorldTransform(), onB);
  pt.m_positionWorldOnA = onA;
  pt.m_positionWorldOnB = onB;
  pt.m_normalWorldOnB = boxOnB ? p.normal : -p.normal;
  pt.m_distance1 = p.distance;
  pt.m_partId0 = wa->m_partId;
  pt.m_partId1 = wb->m_partId;
  pt.m_index0 = wa->m_index;
  pt.m_index1 = wb->m_index;
}

// Whether two boxes overlap, by the fifteen separating axes the box-box clipper tries (its
// points come only from boxes that overlap). `depth`: the least overlap along a face axis.
bool BoxesOverlap(const btCollisionObjectWrapper* wa, const btCollisionObjectWrapper* wb, btScalar& depth) {
  using lanes::Load;
  using lanes::Splat;
  const F4 a = Load(HalfWithMargin(static_cast<const btBoxShape*>(wa->getCollisionShape())));
  const F4 b = Load(HalfWithMargin(static_cast<const btBoxShape*>(wb->getCollisionShape())));
  const btTransform rel = lanes::InverseTimes(wa->getWorldTransform(), wb->getWorldTransform());
  const btMatrix3x3& r = rel.getBasis();  // b's axes in a's frame, as columns
  const F4 t = Load(rel.getOrigin());
  const F4 rows[3] = {Load(r[0]), Load(r[1]), Load(r[2])};
  auto abs = [](F4 x) { return reinterpret_cast<F4>(reinterpret_cast<lanes::I4>(x) & 0x7fffffff); };
  const F4 tiny = Splat(btScalar(1e-6));  // parallel edges
  const F4 ar[3] = {abs(rows[0]) + tiny, abs(rows[1]) + tiny, abs(rows[2]) + tiny};
  // Lane by lane the sums of the scalar test, in its order: a's face axes (lane i), b's (lane j).
  const F4 arColumn[3] = {F4{ar[0][0], ar[1][0], ar[2][0], 0}, F4{ar[0][1], ar[1][1], ar[2][1], 0},
                          F4{ar[0][2], ar[1][2], ar[2][2], 0}};
  const F4 faceA =
      abs(t) - (((a + Splat(b[0]) * arColumn[0]) + Splat(b[1]) * arColumn[1]) + Splat(b[2]) * arColumn[2]);
  const F4 faceB = abs(lanes::TurnBack(r, t)) - (((Splat(a[0]) * ar[0] + Splat(a[1]) * ar[1]) + Splat(a[2]) * ar[2]) + b);
  depth = BT_LARGE_FLOAT;
  for (const F4& gaps : {faceA, faceB})
    for (int i = 0; i < 3; ++i) {
      if (gaps[i] > 0) return false;
      depth = std::min(depth, -gaps[i]);
    }
  // The edge axes, lane j for each axis i of a.
  const F4 b1 = F4{b[1], b[2], b[0], 0}, b2 = F4{b[2], b[0], b[1], 0};
  for (int i = 0; i < 3; ++i) {
    const int i1 = Other(i, 1), i2 = Other(i, 2);
    const F4 ra = Splat(a[i1]) * ar[i2] + Splat(a[i2]) * ar[i1];
    const F4 rb = b1 * F4{ar[i][2], ar[i][0], ar[i][1], 0} + b2 * F4{ar[i][1], ar[i][2], ar[i][0], 0};
    const lanes::I4 apart = abs(Splat(t[i2]) * rows[i1] - Splat(t[i1]) * rows[i2]) > ra + rb;
    if (apart[0] | apart[1] | apart[2]) return false;
  }
  return true;
}

// Whether a capsule's core segment passes through a box's inner block (slab by slab).
bool CoreInBox(const btCollisionObjectWrapper* capW, const btCollisionObjectWrapper* boxW) {
  const auto* cap = static_cast<const btCapsuleShape*>(capW->getCollisionShape());
  const btVector3& h = static_cast<const btBoxShape*>(boxW->getCollisionShape())->getHalfExtentsWithoutMargin();
  btVector3 along(0, 0, 0);
  along[cap->getUpAxis()] = cap->getHalfHeight();
  const btTransform rel = lanes::InverseTimes(boxW->getWorldTransform(), capW->getWorldTransform());
  const btVector3 p = rel * -along, d = rel * along - p;
  btScalar lo = 0, hi = 1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < btScalar(1e-9)) {
      if (std::fabs(p[i]) > h[i]) return false;
      continue;
    }
    btScalar t0 = (-h[i] - p[i]) / d[i], t1 = (h[i] - p[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
    if (lo > hi) return false;
  }
  return true;
}

// A trigger against a body of one box (a compound of one child, for a body free to turn): the
// sphere or box test on the child where it is now, its point written as Bullet's compound test
// would write its child's (the child's index on it). A touch the shapes' boxes do not share,
// which Bullet's compound never tests, is dropped by the contact pass as it drops stale ones.
bool SensedCompound(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1) {
  if (w0->getCollisionObject()->hasContactResponse() && w1->getCollisionObject()->hasContactResponse()) return false;
  const bool first = w0->getCollisionShape()->isCompound();
  const auto* compound = static_cast<const btCompoundShape*>((first ? w0 : w1)->getCollisionShape());
  const int other = (first ? w1 : w0)->getCollisionShape()->getShapeType();
  return compound->getNumChildShapes() == 1 && compound->getChildShape(0)->getShapeType() == BOX_SHAPE_PROXYTYPE &&
         (other == SPHERE_SHAPE_PROXYTYPE || other == BOX_SHAPE_PROXYTYPE);
}

// What a trigger pair's answer was made of, bit for bit: both shapes (their kind and measures,
// a body's one box and where it sits on the body) and their poses, the breaking distance, and
// what the manifold was left holding. Only a pair met from the broadphase (the objects' own
// poses and shapes) is kept. Measures rather than addresses: a shape made again may take the
// place of one gone.
class Kept {
 public:
  bool Holds(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1, btScalar threshold,
             const btPersistentManifold& m) const {
    return valid_ && threshold == threshold_ && m.getNumContacts() == contacts_ &&
           side_[0].pose.Holds(w0->getWorldTransform()) && side_[1].pose.Holds(w1->getWorldTransform()) &&
           side_[0].Holds(w0) && side_[1].Holds(w1);
  }
  // After a test of spheres, boxes and capsules, or a body of one box, alone.
  void Note(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1, btScalar threshold,
            const btPersistentManifold& m) {
    valid_ = Own(w0) && Own(w1);
    if (!valid_) return;
    side_[0].Note(w0);
    side_[1].Note(w1);
    threshold_ = threshold;
    contacts_ = m.getNumContacts();
  }
  void Forget() { valid_ = false; }

 private:
  using I4 = lanes::I4;
  static bool Own(const btCollisionObjectWrapper* w) {
    const btCollisionObject* o = w->getCollisionObject();
    return &w->getWorldTransform() == &o->getWorldTransform() && w->getCollisionShape() == o->getCollisionShape();
  }
  // Held as plain bytes: Bullet's pool, which this lives in, keeps no 16-byte alignment.
  static I4 Bits(const void* v) {
    I4 x;
    std::memcpy(&x, v, sizeof x);
    return x & I4{-1, -1, -1, 0};  // the fourth lane is nobody's
  }
  static bool Zero(I4 d) {
    std::uint64_t halves[2];
    std::memcpy(halves, &d, sizeof halves);
    return !(halves[0] | halves[1]);
  }
  struct Pose {
    unsigned char rows[4][sizeof(I4)];
    void Note(const btTransform& t) {
      for (int i = 0; i < 3; ++i) std::memcpy(rows[i], &t.getBasis()[i], sizeof(I4));
      std::memcpy(rows[3], &t.getOrigin(), sizeof(I4));
    }
    bool Holds(const btTransform& t) const {
      const btMatrix3x3& b = t.getBasis();
      return Zero((Bits(&b[0]) ^ Bits(rows[0])) | (Bits(&b[1]) ^ Bits(rows[1])) | (Bits(&b[2]) ^ Bits(rows[2])) |
                  (Bits(&t.getOrigin()) ^ Bits(rows[3])));
    }
  };
  // A sphere's, box's or capsule's kind (a capsule's axis with it) and all its tests read of it.
  struct Measures {
    const std::type_info* kind = nullptr;
    unsigned char dims[sizeof(I4)], scale[sizeof(I4)];
    btScalar margin = 0;
    void Note(const btCollisionShape* s) {
      const auto* c = static_cast<const btConvexInternalShape*>(s);
      kind = &typeid(*s);
      std::memcpy(dims, &c->getImplicitShapeDimensions(), sizeof dims);
      std::memcpy(scale, &c->getLocalScalingNV(), sizeof scale);
      margin = c->getMarginNV();
    }
    bool Holds(const btCollisionShape* s) const {
      if (&typeid(*s) != kind) return false;
      const auto* c = static_cast<const btConvexInternalShape*>(s);
      const btScalar m = c->getMarginNV();
      return std::memcmp(&margin, &m, sizeof m) == 0 && Zero((Bits(&c->getImplicitShapeDimensions()) ^ Bits(dims)) |
                                                             (Bits(&c->getLocalScalingNV()) ^ Bits(scale)));
    }
  };
  struct Side {
    Pose pose, child;
    Measures shape;
    bool compound = false;
    void Note(const btCollisionObjectWrapper* w) {
      pose.Note(w->getWorldTransform());
      const btCollisionShape* s = w->getCollisionShape();
      compound = s->isCompound();
      if (compound) {
        const auto* c = static_cast<const btCompoundShape*>(s);
        child.Note(c->getChildTransform(0));
        s = c->getChildShape(0);
      }
      shape.Note(s);
    }
    // The shape and a compound's child; the pose is asked apart, first.
    bool Holds(const btCollisionObjectWrapper* w) const {
      const btCollisionShape* s = w->getCollisionShape();
      if (s->isCompound() != compound) return false;
      if (compound) {
        const auto* c = static_cast<const btCompoundShape*>(s);
        if (c->getNumChildShapes() != 1 || !child.Holds(c->getChildTransform(0))) return false;
        s = c->getChildShape(0);
      }
      return shape.Holds(s);
    }
  };
  Side side_[2];
  btScalar threshold_ = 0;
  int contacts_ = 0;
  bool valid_ = false;
};

class PairTest : public btActivatingCollisionAlgorithm {
 public:
  PairTest(Kind kind, btCollisionAlgorithmCreateFunc* fallback, const btCollisionAlgorithmConstructionInfo& ci,
           const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1)
      : btActivatingCollisionAlgorithm(ci, w0, w1), kind_(kind), fallbackCreate_(fallback), manifold_(ci.m_manifold) {
    if (!manifold_) {
      manifold_ = m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
      ownManifold_ = true;
    }
  }
  ~PairTest() override {
    DropFallback();
    if (ownManifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                        const btDispatcherInfo& info, btManifoldResult* out) override {
    out->setPersistentManifold(manifold_);
    const btScalar threshold = manifold_->getContactBreakingThreshold() + out->m_closestPointDistanceThreshold;
    // A manifold shared with other parts of a pair is never emptied here.
    const bool sensing = ownManifold_ && (!w0->getCollisionObject()->hasContactResponse() ||
                                          !w1->getCollisionObject()->hasContactResponse());
    if (sensing || kind_ == Kind::SensedCompound) {
      // Whether two shapes meet depends on nothing but them and their poses: a pair where none
      // of it changed since the last step holds the point (or none) it was left with.
      if (kept_.Holds(w0, w1, threshold, *manifold_)) return;
      if (Sense(w0, w1, info, out, threshold))
        kept_.Note(w0, w1, threshold, *manifold_);
      else
        kept_.Forget();
      return;
    }
    kept_.Forget();
    const bool firstIsBox = w0->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* other = firstIsBox ? w1 : w0;  // the sphere or capsule
    const btCollisionObjectWrapper* box = firstIsBox ? w0 : w1;
    Near near;
    switch (kind_) {
      case Kind::SensedSphereCapsule:  // two solid shapes
        Fallback(w0, w1)->processCollision(w0, w1, info, out);
        break;
      case Kind::SensedCompound:  // always sensed above
        return;
      case Kind::SphereSphere:  // a point of this step alone, and no refresh
        return Spheres(w0, w1, out, *manifold_);
      case Kind::SphereBox:
        near = SphereBox(other, box);
        if (near.distance < threshold) {
          PointAdder add(out);
          Report(add, !firstIsBox, near);
        }
        break;
      case Kind::CapsuleBox:
        if (CapsuleBox(other, box, near)) {
          if (near.distance < threshold) {
            PointAdder add(out);
            Report(add, !firstIsBox, near);
          }
        } else {
          Fallback(w0, w1)->processCollision(w0, w1, info, out);
        }
        break;
      case Kind::BoxBox:
        if (!(w1->getCollisionObject()->isStaticObject()   ? BoxOnFace(w0, w1, true, out)
              : w0->getCollisionObject()->isStaticObject() ? BoxOnFace(w1, w0, false, out)
                                                           : false))
          Clip(w0, w1, info, out);
        break;
    }
    Refresh(out);
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
    if (fallback_ && kind_ == Kind::SensedCompound) fallback_->getAllContactManifolds(manifolds);
  }

 private:
  // A pair with a trigger: its one point of this step, or none. True when that is all it did
  // (Bullet's own test, run where ours do not reach, keeps points of its own).
  bool Sense(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1, const btDispatcherInfo& info,
             btManifoldResult* out, btScalar threshold) {
    const bool firstIsBox = w0->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* other = firstIsBox ? w1 : w0;
    const btCollisionObjectWrapper* box = firstIsBox ? w0 : w1;
    Near near;
    switch (kind_) {
      case Kind::SensedSphereCapsule: {
        const bool sphereFirst = w0->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
        Only(manifold_, w0, w1, sphereFirst, SphereCapsule(sphereFirst ? w0 : w1, sphereFirst ? w1 : w0), threshold);
        return true;
      }
      case Kind::SensedCompound: {
        if (!SensedCompound(w0, w1)) {  // the body's shapes changed
          manifold_->clearManifold();
          Fallback(w0, w1)->processCollision(w0, w1, info, out);
          return false;
        }
        DropFallback();
        const bool first = w0->getCollisionShape()->isCompound();
        const btCollisionObjectWrapper* cw = first ? w0 : w1;
        const btCollisionObjectWrapper* ow = first ? w1 : w0;
        const auto* compound = static_cast<const btCompoundShape*>(cw->getCollisionShape());
        const btTransform at = cw->getWorldTransform() * compound->getChildTransform(0);
        const btCollisionObjectWrapper child(cw, compound->getChildShape(0), cw->getCollisionObject(), at, -1, 0);
        const btCollisionObjectWrapper* a = first ? &child : ow;
        const btCollisionObjectWrapper* b = first ? ow : &child;
        if (ow->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
          Only(manifold_, a, b, !first, SphereBox(ow, &child), threshold);
          return true;
        }
        btScalar depth;
        if (!BoxesOverlap(a, b, depth)) {
          manifold_->clearManifold();
          return true;
        }
        Only(manifold_, a, b, true,
             {-depth, btVector3(0, 1, 0), b->getWorldTransform().getOrigin(), a->getWorldTransform().getOrigin()},
             threshold);
        return true;
      }
      case Kind::SphereBox:
        Only(manifold_, w0, w1, !firstIsBox, SphereBox(other, box), threshold);
        return true;
      case Kind::CapsuleBox:
        if (CapsuleBox(other, box, near)) {
          Only(manifold_, w0, w1, !firstIsBox, near, threshold);
        } else if (CoreInBox(other, box)) {
          const btVector3 at = other->getWorldTransform().getOrigin();
          Only(manifold_, w0, w1, !firstIsBox, {-CapsuleOf(other)->getRadius(), btVector3(0, 1, 0), at, at}, threshold);
        } else {
          // Bullet's own test, then its refresh as every contact pair gets it.
          Fallback(w0, w1)->processCollision(w0, w1, info, out);
          Refresh(out);
          return false;
        }
        return true;
      case Kind::SphereSphere:
        Spheres(w0, w1, out, *manifold_);
        return true;
      case Kind::BoxBox: {
        btScalar depth;
        if (!BoxesOverlap(w0, w1, depth)) {
          manifold_->clearManifold();
          return true;
        }
        const btVector3 a = w0->getWorldTransform().getOrigin(), b = w1->getWorldTransform().getOrigin();
        Only(manifold_, w0, w1, true, {-depth, btVector3(0, 1, 0), b, a}, threshold);
        return true;
      }
    }
    return false;
  }

  void Refresh(btManifoldResult* out) {
    if (!ownManifold_ || !manifold_->getNumContacts()) return;
    const btCollisionObject* o0 = out->getBody0Wrap()->getCollisionObject();
    const btCollisionObject* o1 = out->getBody1Wrap()->getCollisionObject();
    const bool swapped = manifold_->getBody0() != o0;
    RefreshPoints(*manifold_, (swapped ? o1 : o0)->getWorldTransform(), (swapped ? o0 : o1)->getWorldTransform());
  }

  void DropFallback() {
    if (!fallback_) return;
    fallback_->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(fallback_);
    fallback_ = nullptr;
  }

  // Bullet's own test for the pair, made the first time it is needed, on this pair's manifold
  // (a compound's keeps manifolds of its own, one per child).
  btCollisionAlgorithm* Fallback(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1) {
    if (fallback_) return fallback_;
    btCollisionAlgorithmConstructionInfo ci(m_dispatcher, 0);
    ci.m_manifold = kind_ == Kind::SensedCompound ? nullptr : manifold_;
    fallback_ = fallbackCreate_->CreateCollisionAlgorithm(ci, w0, w1);
    return fallback_;
  }

  Kind kind_;
  btCollisionAlgorithmCreateFunc* fallbackCreate_;
  btPersistentManifold* manifold_;
  bool ownManifold_ = false;
  btCollisionAlgorithm* fallback_ = nullptr;
  Kept kept_;
};

}  // namespace


void RefreshPoints(btPersistentManifold& manifold, const btTransform& trA, const btTransform& trB) {
  // A callback told of each point kept may look at the others: it gets Bullet's two passes.
  if (gContactProcessedCallback) return manifold.refreshContactPoints(trA, trB);
  const Place placeA(trA), placeB(trB);
  const btScalar breaking = manifold.getContactBreakingThreshold();
  // Bullet moves every point, then drops the gone ones from the last; a point dropped takes the
  // last one's place, already moved and kept, so one pass from the last does the same.
  for (int i = manifold.getNumContacts() - 1; i >= 0; i--) {
    btManifoldPoint& p = manifold.getContactPoint(i);
    const F4 onA = placeA(p.m_localPointA), onB = placeB(p.m_localPointB);
    const F4 normal = lanes::Load(p.m_normalWorldOnB);
    lanes::Store(p.m_positionWorldOnA, lanes::Xyz(onA));
    lanes::Store(p.m_positionWorldOnB, lanes::Xyz(onB));
    p.m_distance1 = lanes::Dot3(onA - onB, normal);
    p.m_lifeTime++;
    if (!(p.m_distance1 <= breaking)) {
      manifold.removeContactPoint(i);
      continue;
    }
    // Also gone when the two sides have slid apart along the surface.
    const F4 projectedDifference = onB - (onA - normal * lanes::Splat(p.m_distance1));
    if (lanes::Dot3(projectedDifference, projectedDifference) > breaking * breaking) manifold.removeContactPoint(i);
  }
}

struct ContactAlgorithms::Create : btCollisionAlgorithmCreateFunc {
  Create(Kind k, btCollisionAlgorithmCreateFunc* f) : kind(k), fallback(f) {}
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* w0,
                                                 const btCollisionObjectWrapper* w1) override {
    if (kind == Kind::SensedCompound && !SensedCompound(w0, w1)) return fallback->CreateCollisionAlgorithm(ci, w0, w1);
    if (kind == Kind::SensedSphereCapsule && w0->getCollisionObject()->hasContactResponse() &&
        w1->getCollisionObject()->hasContactResponse())
      return fallback->CreateCollisionAlgorithm(ci, w0, w1);
    // Bullet's sphere test makes a manifold of its own even where one is handed to it.
    if (kind == Kind::SphereSphere && ci.m_manifold) return fallback->CreateCollisionAlgorithm(ci, w0, w1);
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(PairTest));
    return new (mem) PairTest(kind, fallback, ci, w0, w1);
  }
  Kind kind;
  btCollisionAlgorithmCreateFunc* fallback;
};

ContactAlgorithms::ContactAlgorithms(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config)
    : dispatcher_(dispatcher),
      config_(config),
      sphereBox_(new Create(Kind::SphereBox, nullptr)),
      capsuleBox_(new Create(Kind::CapsuleBox,
                             config.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE))),
      boxBox_(new Create(Kind::BoxBox, nullptr)),
      compoundFirst_(new Create(Kind::SensedCompound, config.getCollisionAlgorithmCreateFunc(COMPOUND_SHAPE_PROXYTYPE,
                                                                                             SPHERE_SHAPE_PROXYTYPE))),
      compoundSecond_(new Create(Kind::SensedCompound, config.getCollisionAlgorithmCreateFunc(
                                                           SPHERE_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE))),
      sphereCapsule_(new Create(Kind::SensedSphereCapsule, config.getCollisionAlgorithmCreateFunc(
                                                               SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE))),
      spheres_(new Create(Kind::SphereSphere,
                          config.getCollisionAlgorithmCreateFunc(SPHERE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE))) {
  Use(true);
}

void ContactAlgorithms::Use(bool on) {
  auto put = [&](int a, int b, Create* mine) {
    dispatcher_.registerCollisionCreateFunc(a, b, on ? mine : config_.getCollisionAlgorithmCreateFunc(a, b));
  };
  put(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBox_);
  put(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, sphereBox_);
  put(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, capsuleBox_);
  put(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, capsuleBox_);
  put(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, boxBox_);
  put(SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, sphereCapsule_);
  put(CAPSULE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, sphereCapsule_);
  put(SPHERE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, spheres_);
  for (int other : {SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE}) {
    put(COMPOUND_SHAPE_PROXYTYPE, other, compoundFirst_);
    put(other, COMPOUND_SHAPE_PROXYTYPE, compoundSecond_);
  }
}

ContactAlgorithms::~ContactAlgorithms() {
  delete sphereBox_;
  delete capsuleBox_;
  delete boxBox_;
  delete compoundFirst_;
  delete compoundSecond_;
  delete sphereCapsule_;
  delete spheres_;
}

int ContactAlgorithms::MaxSize() { return int(std::max(sizeof(PairTest), sizeof(btBoxBoxCollisionAlgorithm))); }

}  // namespace ish
