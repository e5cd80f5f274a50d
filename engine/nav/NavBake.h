#pragma once
// Private to the navigation module: turns world triangles into Detour mesh data.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/nav/Navigation.h"
#include "engine/physics/Bounds.h"

namespace ish {

struct NavGeometry {
  std::vector<float> verts;  // x, y, z per vertex, world space
  std::vector<int> tris;     // three vertex indexes per triangle
  std::vector<Bounds> blocked;  // obstacle boxes, world space
  uint64_t Hash(const NavBakeSettings& s) const;
};

// Detour tile data for the geometry; empty (and `error` set) when nothing walkable was found.
std::vector<unsigned char> BakeNavData(const NavGeometry& geo, const NavBakeSettings& s, std::string& error);

}  // namespace ish
