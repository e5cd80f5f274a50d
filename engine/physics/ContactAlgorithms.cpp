#include "engine/physics/ContactAlgorithms.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace ish {

namespace {

enum class Kind { SphereBox, CapsuleBox, BoxBox };

int Other(int k, int step) { return (k + step) % 3; }

// Reports a point the way Bullet's tests do: `normal` points from the box side (`onBox` is the
// point on its surface) to the other side, whose own surface point is `onOther`. The manifold
// result's B is the second wrapper.
void Report(btManifoldResult* out, bool boxIsB, const btVector3& normal, const btVector3& onBox,
            const btVector3& onOther, btScalar distance) {
  if (boxIsB) out->addContactPoint(normal, onBox, distance);
  else out->addContactPoint(-normal, onOther, distance);
}

// Sphere against a box as GJK sees it: the box's inner block grown by its margin (round edges),
// the sphere a point grown by its radius. Exact in every pose, deep ones too.
void SphereBox(const btCollisionObjectWrapper* sphereW, const btCollisionObjectWrapper* boxW, bool boxIsB,
               btScalar threshold, btManifoldResult* out) {
  const auto* sphere = static_cast<const btSphereShape*>(sphereW->getCollisionShape());
  const auto* box = static_cast<const btBoxShape*>(boxW->getCollisionShape());
  const btTransform& tb = boxW->getWorldTransform();
  const btVector3 centre = sphereW->getWorldTransform().getOrigin();
  const btVector3 c = tb.invXform(centre);
  const btVector3& h = box->getHalfExtentsWithoutMargin();
  const btScalar grow = box->getMargin() + sphere->getRadius();
  btVector3 q(std::clamp(c.x(), -h.x(), h.x()), std::clamp(c.y(), -h.y(), h.y()), std::clamp(c.z(), -h.z(), h.z()));
  btVector3 n = c - q;
  const btScalar len2 = n.length2();
  btScalar distance;
  if (len2 > btScalar(1e-12)) {
    const btScalar len = std::sqrt(len2);
    n /= len;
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
  if (distance >= threshold) return;
  const btVector3 normal = tb.getBasis() * n;
  Report(out, boxIsB, normal, tb * (q + n * box->getMargin()), centre - normal * sphere->getRadius(), distance);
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
bool CapsuleBox(const btCollisionObjectWrapper* capW, const btCollisionObjectWrapper* boxW, bool boxIsB,
                btScalar threshold, btManifoldResult* out) {
  const auto* cap = static_cast<const btCapsuleShape*>(capW->getCollisionShape());
  const auto* box = static_cast<const btBoxShape*>(boxW->getCollisionShape());
  const btTransform& tb = boxW->getWorldTransform();
  const btTransform& tc = capW->getWorldTransform();
  btVector3 along(0, 0, 0);
  along[cap->getUpAxis()] = cap->getHalfHeight();
  const btVector3 ends[2] = {tc * along, tc * -along};
  const btVector3 p[2] = {tb.invXform(ends[0]), tb.invXform(ends[1])};
  const btVector3& h = box->getHalfExtentsWithoutMargin();
  btScalar s;
  const int k = FarthestFace((p[0] + p[1]) * btScalar(0.5), h, s);
  const int u = Other(k, 1), v = Other(k, 2);
  for (const btVector3& e : p)
    if (std::fabs(e[u]) > h[u] || std::fabs(e[v]) > h[v] || s * e[k] < h[k]) return false;
  const int low = s * p[1][k] < s * p[0][k] ? 1 : 0;
  const btScalar height = s * p[low][k] - h[k] - box->getMargin();
  const btScalar distance = height - cap->getRadius();
  if (distance >= threshold) return true;
  btVector3 n(0, 0, 0);
  n[k] = s;
  const btVector3 normal = tb.getBasis() * n;
  Report(out, boxIsB, normal, ends[low] - normal * height, ends[low] - normal * cap->getRadius(), distance);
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
  const btTransform rel = tb.inverseTimes(smallW->getWorldTransform());
  const btMatrix3x3& r = rel.getBasis();  // columns: the small box's axes in the big one's frame
  const btVector3& c = rel.getOrigin();
  const btVector3 a = small->getHalfExtentsWithMargin();
  const btVector3 H = big->getHalfExtentsWithMargin();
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
  const btVector3 mid = c + r.getColumn(f) * (sf * a[f]);
  const int g = Other(f, 1), l = Other(f, 2);
  const btVector3 eg = r.getColumn(g) * a[g], el = r.getColumn(l) * a[l];
  btVector3 n(0, 0, 0);
  n[k] = s;
  const btVector3 normal = tb.getBasis() * n;
  const btVector3 corners[4] = {mid + eg + el, mid - eg + el, mid - eg - el, mid + eg - el};
  for (const btVector3& p : corners) {
    const btScalar d = H[k] - s * p[k];
    if (d < 0) continue;
    const btVector3 at = tb * p;
    Report(out, bigIsB, normal, at + normal * d, at, -d);
  }
  return true;
}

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
    if (fallback_) {
      fallback_->~btCollisionAlgorithm();
      m_dispatcher->freeCollisionAlgorithm(fallback_);
    }
    if (ownManifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                        const btDispatcherInfo& info, btManifoldResult* out) override {
    out->setPersistentManifold(manifold_);
    const btScalar threshold = manifold_->getContactBreakingThreshold() + out->m_closestPointDistanceThreshold;
    const int t0 = w0->getCollisionShape()->getShapeType();
    bool done = true;
    switch (kind_) {
      case Kind::SphereBox:
        if (t0 == SPHERE_SHAPE_PROXYTYPE) SphereBox(w0, w1, true, threshold, out);
        else SphereBox(w1, w0, false, threshold, out);
        break;
      case Kind::CapsuleBox:
        done = t0 == CAPSULE_SHAPE_PROXYTYPE ? CapsuleBox(w0, w1, true, threshold, out)
                                             : CapsuleBox(w1, w0, false, threshold, out);
        break;
      case Kind::BoxBox:
        done = w1->getCollisionObject()->isStaticObject() ? BoxOnFace(w0, w1, true, out)
               : w0->getCollisionObject()->isStaticObject() ? BoxOnFace(w1, w0, false, out)
                                                            : false;
        break;
    }
    if (!done) Fallback(w0, w1)->processCollision(w0, w1, info, out);
    if (ownManifold_) out->refreshContactPoints();
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
  }

 private:
  // Bullet's own test for the pair, made the first time it is needed, on this pair's manifold.
  btCollisionAlgorithm* Fallback(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1) {
    if (fallback_) return fallback_;
    btCollisionAlgorithmConstructionInfo ci(m_dispatcher, 0);
    ci.m_manifold = manifold_;
    if (kind_ == Kind::BoxBox) {
      // Its own maker would give it a manifold of its own.
      void* mem = m_dispatcher->allocateCollisionAlgorithm(sizeof(btBoxBoxCollisionAlgorithm));
      fallback_ = new (mem) btBoxBoxCollisionAlgorithm(manifold_, ci, w0, w1);
    } else {
      fallback_ = fallbackCreate_->CreateCollisionAlgorithm(ci, w0, w1);
    }
    return fallback_;
  }

  Kind kind_;
  btCollisionAlgorithmCreateFunc* fallbackCreate_;
  btPersistentManifold* manifold_;
  bool ownManifold_ = false;
  btCollisionAlgorithm* fallback_ = nullptr;
};

}  // namespace

struct ContactAlgorithms::Create : btCollisionAlgorithmCreateFunc {
  Create(Kind k, btCollisionAlgorithmCreateFunc* f) : kind(k), fallback(f) {}
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* w0,
                                                 const btCollisionObjectWrapper* w1) override {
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
      capsuleBox_(new Create(Kind::CapsuleBox, config.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE,
                                                                                      BOX_SHAPE_PROXYTYPE))),
      boxBox_(new Create(Kind::BoxBox, nullptr)) {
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
}

ContactAlgorithms::~ContactAlgorithms() {
  delete sphereBox_;
  delete capsuleBox_;
  delete boxBox_;
}

int ContactAlgorithms::MaxSize() { return int(std::max(sizeof(PairTest), sizeof(btBoxBoxCollisionAlgorithm))); }

}  // namespace ish
