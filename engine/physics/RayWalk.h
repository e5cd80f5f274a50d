#pragma once
// Private to the physics module: the nearest hit of a ray or a swept sphere, found by walking the
// broadphase's two trees nearest box first and stopping where the best hit so far lies, with
// exact tests for boxes, spheres and capsules (a compound's children too); other shapes (meshes)
// go to Bullet's own test.
#include <cstdint>

#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PrimitiveTests.h"

struct btDbvtBroadphase;

namespace ish {

struct CastLine;

// What a ray looks at: `Wanted` before any shape test, `Counts` for each hit on a part (a
// compound's child or a mesh's triangle, -1 for a plain shape). A hit that does not count does
// not shorten the ray.
struct RayFilter {
  virtual bool Wanted(const btCollisionObject& obj) const = 0;
  virtual bool Counts(const btCollisionObject& obj, int part) const = 0;

 protected:
  ~RayFilter() = default;
};

struct RayHit {
  const btCollisionObject* object = nullptr;
  int part = -1;
  btScalar fraction = 1;  // along from -> to
  btVector3 normal{0, 0, 0};  // world space, not normalised
  btVector3 point{0, 0, 0};   // a sweep's: where it touched (world space)
};

// Nearest counting hit of the segment from -> to for a query of `group` (Bullet's filter bits).
// A ray that starts inside a solid primitive, or within a centimetre of it, does not hit it, as
// with Bullet's own test. With `line`, the still set (the broadphase's second tree, whose
// contents carry `stillStamp`) is looked at through the boxes `line` keeps near the ray, gathered
// again when the ray leaves its stretch or the stamp changed.
bool NearestRayHit(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to, int group,
                   const RayFilter& filter, RayHit& hit, CastLine* line = nullptr, uint64_t stillStamp = 0);

// Nearest counting hit of the segment on one object alone, by the same tests as the walk.
bool RayHitOn(const btCollisionObject& object, const btVector3& from, const btVector3& to, int group,
              const RayFilter& filter, RayHit& hit);

// Nearest counting hit of a sphere of `radius` whose centre moves from -> to; one that starts
// touching a shape strikes it at fraction 0. Boxes, spheres and capsules are met by exact tests
// (PrimitiveTests.h), other shapes by Bullet's own sweep of that one object. `line` as above.
bool NearestSphereHit(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to, btScalar radius,
                      int group, const RayFilter& filter, RayHit& hit, CastLine* line = nullptr,
                      uint64_t stillStamp = 0);

}  // namespace ish
