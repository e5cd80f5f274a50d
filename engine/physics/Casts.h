#pragma once
// Casts for controllers: a ray or a sphere swept along a line that looks past one object's own
// shapes (the body doing the looking, and everything below it) and past triggers.
//   RaycastHit hit;
//   if (CastExcept(*physics, feet, Vec3{0, -1, 0}, 0, 0.5f, gameObject(), hit)) ...
#include "engine/physics/PhysicsWorld.h"

namespace ish {

// Nearest hit of a sphere of `radius` (0: a ray) moved from `origin` along `direction` for at
// most `maxDistance`, leaving out colliders on or below `except` and triggers. A sphere that
// starts touching something reports it at distance 0.
bool CastExcept(const PhysicsWorld& world, Vec3 origin, Vec3 direction, float radius, float maxDistance,
                const GameObject* except, RaycastHit& hit, int layerMask = LayerMask::kEverything);

// The ray against `target` alone, as `CastExcept` would strike it were nothing else in the way:
// false when it is not in the world, switched off, a trigger or missed.
// With `memo`, kept by a caller that asks about the same collider step after step (a car waiting
// behind another): while the ray, the collider's pose and its size are what they were, the
// answer is given again without the test.
struct CastAtMemo {
  const void* object = nullptr;  // what the answer was found on
  float key[22] = {};            // the ray, the pose, the shape's kind and size
  bool got = false;
  float fraction = 0;
  Vec3 normal;
};
bool CastAt(const PhysicsWorld& world, const Collider& target, Vec3 origin, Vec3 direction, float maxDistance,
            RaycastHit& hit, CastAtMemo* memo = nullptr);

// The same with an upright capsule whose two cap centres are `centre` -/+ halfSpan vertically.
bool CastCapsuleExcept(const PhysicsWorld& world, Vec3 centre, float halfSpan, float radius, Vec3 direction,
                       float maxDistance, const GameObject* except, RaycastHit& hit,
                       int layerMask = LayerMask::kEverything);

}  // namespace ish
