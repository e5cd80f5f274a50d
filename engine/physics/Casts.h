#pragma once
// Casts for controllers: a ray or a sphere swept along a line that looks past one object's own
// shapes (the body doing the looking, and everything below it) and past triggers.
//   RaycastHit hit;
//   if (CastExcept(*physics, feet, Vec3{0, -1, 0}, 0, 0.5f, gameObject(), hit)) ...
#include "engine/physics/CastLine.h"
#include "engine/physics/PhysicsWorld.h"

namespace ish {

// Nearest hit of a sphere of `radius` (0: a ray) moved from `origin` along `direction` for at
// most `maxDistance`, leaving out colliders on or below `except` and triggers. A sphere that
// starts touching something reports it at distance 0.
bool CastExcept(const PhysicsWorld& world, Vec3 origin, Vec3 direction, float radius, float maxDistance,
                const GameObject* except, RaycastHit& hit, int layerMask = LayerMask::kEverything);

// `CastExcept` with what `line` keeps of the still shapes along it.
bool CastExcept(const PhysicsWorld& world, Vec3 origin, Vec3 direction, float radius, float maxDistance,
                const GameObject* except, RaycastHit& hit, CastLine& line);

// The ray against `target` alone, as `CastExcept` would strike it were nothing else in the way:
// false when it is not in the world, switched off, a trigger or missed.
bool CastAt(const PhysicsWorld& world, const Collider& target, Vec3 origin, Vec3 direction, float maxDistance,
            RaycastHit& hit);

// Kept by a caller that casts at the same collider along the same ray step after step (a car
// waiting for what holds it up): the last test of its shape and what it was made of (the
// shape's kind and measures, where it stood, the ray), so a test of the same, to the bit, is
// answered from it. Plain data, copied with its owner; what it holds is the physics module's own.
struct CastAtKeep {
  static constexpr int kKey = 34;
  bool held = false;
  float key[kKey]{};
  bool struck = false;
  float fraction = 0, normal[3]{};
  // The last cast's whole answer when that one test made it: the ray as asked for (its start,
  // direction and length), the collider, the world object it was met on and which part of that
  // (-1: the object's own shape), and the hit.
  bool answered = false;
  float asked[7]{};
  const void* target = nullptr;
  const void* object = nullptr;
  int part = -1;
  bool hitSome = false;
  float distance = 0, point[3]{}, unitNormal[3]{};
};

// `CastAt` with the test `keep` holds.
bool CastAt(const PhysicsWorld& world, const Collider& target, Vec3 origin, Vec3 direction, float maxDistance,
            RaycastHit& hit, CastAtKeep& keep);

// The same with an upright capsule whose two cap centres are `centre` -/+ halfSpan vertically.
bool CastCapsuleExcept(const PhysicsWorld& world, Vec3 centre, float halfSpan, float radius, Vec3 direction,
                       float maxDistance, const GameObject* except, RaycastHit& hit,
                       int layerMask = LayerMask::kEverything);

}  // namespace ish
