#pragma once
// Private to the physics module: a shape's tight box where it stands, without the virtual call.
#include <btBulletCollisionCommon.h>

namespace ish {

// Bullet's own getAabb of a box, capsule or sphere, written out with the same sums and products
// in the same order (so the same bits); any other shape asks Bullet. The step boxes every awake
// body and the overlap test every shape it meets, most of them these three.
inline void TightBox(const btCollisionShape& s, const btTransform& t, btVector3& lo, btVector3& hi) {
  switch (s.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const auto& box = static_cast<const btBoxShape&>(s);
      btTransformAabb(box.getHalfExtentsWithoutMargin(), box.btConvexInternalShape::getMargin(), t, lo, hi);
      return;
    }
    case CAPSULE_SHAPE_PROXYTYPE:
      static_cast<const btCapsuleShape&>(s).btCapsuleShape::getAabb(t, lo, hi);
      return;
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
