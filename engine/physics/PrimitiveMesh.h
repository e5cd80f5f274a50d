#pragma once
// Triangles of the built-in primitive shapes, in local space, for collision and baking.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace ish {

// "Cube" (also "Box"), "Plane" (10 x 10, facing up), "Quad" (1 x 1, facing -z), "Sphere",
// "Capsule", "Cylinder"; anything else gives a unit cube.
void PrimitiveTriangles(const std::string& name, std::vector<Vec3>& verts, std::vector<int>& tris);

}  // namespace ish
