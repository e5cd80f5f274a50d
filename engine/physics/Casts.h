#pragma once
// Casts for controllers: a ray or a sphere swept along a line that looks past one object's own
// shapes (the body doing the looking, and everything below it) and past triggers.
//   RaycastHit hit;
//   if (CastExcept(*physics, feet, Vec3{0, -1, 0}, 0, 0.5f, gameObject(), hit)) ...
#include <cstdint>

#include "engine/physics/PhysicsWorld.h"

namespace ish {

// Nearest hit of a sphere of `radius` (0: a ray) moved from `origin` along `direction` for at
// most `maxDistance`, leaving out colliders on or below `except` and triggers. A sphere that
// starts touching something reports it at distance 0.
bool CastExcept(const PhysicsWorld& world, Vec3 origin, Vec3 direction, float radius, float maxDistance,
                const GameObject* except, RaycastHit& hit, int layerMask = LayerMask::kEverything);

// Kept by a caller that casts along nearly the same line step after step (a driver looking down
// its lane, a camera held behind a player standing still): the world's still shapes near a
// stretch of that line, so a cast lying within the stretch need not walk their tree. The
// answers are the same as without it. Plain data, copied with its owner; what it holds is the
// physics module's own.
struct CastLine {
  float reach = 2;          // how many of a cast's lengths the stretch goes on past its end
  uint64_t stamp = 0;       // the still shapes it was gathered from (0: nothing gathered)
  float radius = 0;         // of the casts it was gathered for
  float lo[3]{}, hi[3]{};   // a cast lying within this box is answered from `near`
  int count = 0;            // boxes in `near`; -1: too many there to keep
  const void* near[8]{};
};

// `CastExcept` with what `line` keeps of the still shapes along it.
bool CastExcept(const PhysicsWorld& world, Vec3 origin, Vec3 direction, float radius, float maxDistance,
                const GameObject* except, RaycastHit& hit, CastLine& line);

// The ray against `target` alone, as `CastExcept` would strike it were nothing else in the way:
// false when it is not in the world, switched off, a trigger or missed.
bool CastAt(const PhysicsWorld& world, const Collider& target, Vec3 origin, Vec3 direction, float maxDistance,
            RaycastHit& hit);

// The same with an upright capsule whose two cap centres are `centre` -/+ halfSpan vertically.
bool CastCapsuleExcept(const PhysicsWorld& world, Vec3 centre, float halfSpan, float radius, Vec3 direction,
                       float maxDistance, const GameObject* except, RaycastHit& hit,
                       int layerMask = LayerMask::kEverything);

}  // namespace ish
