#pragma once
// Private to the physics module: a shape's tight box where it stands, without the virtual call.
#include <btBulletCollisionCommon.h>

namespace ish {

// Bullet's own getAabb of a box, capsule or sphere, written out with the same sums and products
// in the same order (so the same bits); any other shape asks Bullet. The step boxes every awake
// body and the overlap test every shape it meets, most of them these three.
// Inlined where it is called: most of its cost was the call.
[[gnu::always_inline]] inline void TightBox(const btCollisionShape& s, const btTransform& t, btVector3& lo,
                                            btVector3& hi) {
  switch (s.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const auto& box = static_cast<const btBoxShape&>(s);
      btTransformAabb(box.getHalfExtentsWithoutMargin(), box.btConvexInternalShape::getMargin(), t, lo, hi);
      return;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      // btCapsuleShape::getAabb, its radius's axis ((up + 2) % 3) from a table.
      constexpr int kRadiusAxis[3] = {2, 0, 1};
      const auto& capsule = static_cast<const btCapsuleShape&>(s);
      const int up = capsule.getUpAxis();
      const btVector3& dims = capsule.getImplicitShapeDimensions();
      const btScalar r = dims[kRadiusAxis[up]];
      btVector3 halfExtents(r, r, r);
      halfExtents[up] = r + dims[up];
      const btMatrix3x3 absBasis = t.getBasis().absolute();
      const btVector3 extent = halfExtents.dot3(absBasis[0], absBasis[1], absBasis[2]);
      lo = t.getOrigin() - extent;
      hi = t.getOrigin() + extent;
      return;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar r = static_cast<const btSphereShape&>(s).btSphereShape::getMargin();
      const btVector3 extent(r, r, r);
      lo = t.getOrigin() - extent;
      hi = t.getOrigin() + extent;
      return;
    }
    default:
      s.getAabb(t, lo, hi);
  }
}

}  // namespace ish
