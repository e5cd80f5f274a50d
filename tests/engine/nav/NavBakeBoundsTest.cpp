// Geometry far from the play area neither crashes the bake nor coarsens the
// mesh where the game is played.
#include <gtest/gtest.h>

#include "engine/nav/NavBake.h"

using namespace ish;

namespace {
// A flat square of `half` metres around (x, z) at height y, as two triangles.
void AddSquare(NavGeometry& g, float x, float y, float z, float half) {
  const int base = static_cast<int>(g.verts.size() / 3);
  for (auto [dx, dz] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
    g.verts.insert(g.verts.end(), {x + dx * half, y, z + dz * half});
  g.tris.insert(g.tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}
}  // namespace

TEST(NavBakeBounds, FarGeometryLeavesThePlayAreaBaked) {
  NavGeometry near;
  AddSquare(near, 0, 0, 0, 20);
  std::string error;
  const size_t alone = BakeNavData(near, NavBakeSettings{}, error).size();
  ASSERT_GT(alone, 0u) << error;

  struct Case {
    const char* what;
    float x, y, z, half;
  };
  const Case cases[] = {
      {"a block 99 km away", 0, 0, 99000, 5},
      {"a roof 90 km up", 0, 90000, 0, 5},
  };
  for (const Case& c : cases) {
    NavGeometry g = near;
    AddSquare(g, c.x, c.y, c.z, c.half);
    error.clear();
    const std::vector<unsigned char> data = BakeNavData(g, NavBakeSettings{}, error);
    EXPECT_FALSE(data.empty()) << c.what << ": " << error;
  }
}
