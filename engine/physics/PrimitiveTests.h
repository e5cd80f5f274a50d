#pragma once
// Private to the physics module: exact tests of a ray, or of a sphere swept along a segment,
// against one box, sphere or capsule at a pose. Bullet meets these by stepping a point or a
// sphere towards the shape, several steps each.
#include "engine/physics/PhysicsRecords.h"

namespace ish {

// Where the ray from -> to first strikes the shape, as a fraction along it, and the normal there
// (world space, not normalised). A ray that starts inside, or within a centimetre of the surface,
// does not strike it. False for other shapes, with `known` false.
bool RayPrimitive(const btCollisionShape& shape, const btTransform& pose, const btVector3& from, const btVector3& to,
                  btScalar& fraction, btVector3& normal, bool& known);

// Where a sphere of `radius` whose centre moves from -> to first touches the shape (a box's edges
// and corners are rounded by the radius), the normal there (world space, unit) and the touched
// point; one that starts touching strikes at fraction 0. False for other shapes, `known` false.
bool SpherePrimitive(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                     const btVector3& to, btScalar radius, btScalar& fraction, btVector3& normal, btVector3& point,
                     bool& known);

}  // namespace ish
