#pragma once
// Private to the physics module: which proxies the broadphase pairs up.
#include <btBulletCollisionCommon.h>

namespace ish {

// Bullet's own rule (each side's group in the other's mask), less a trigger's pairs with the
// body it rides on and with the other shapes of that body: the contact pass drops those, and
// each cost a narrow test at every step (an enemy's sensing sphere against its own capsule).
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

}  // namespace ish
