#pragma once
// Triangles of the built-in primitive shapes, in local space, for collision and baking.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace ish {

// "plane" (10 x 10, facing up), "quad" (1 x 1, facing -z), "sphere" (1 across), "capsule" and
// "cylinder" (1 across, 2 tall); anything else ("box", "cube") gives a unit cube. The first
// letter's case does not matter.
void PrimitiveTriangles(const std::string& name, std::vector<Vec3>& verts, std::vector<int>& tris);

}  // namespace ish
