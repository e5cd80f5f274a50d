#include <gtest/gtest.h>

#include "engine/render/window/LineRibbon.h"

using namespace ish;
using namespace ish::gl;

namespace {

TEST(LineRibbon, LiesFlatAsWideAsTheLineWithTheTextureAlongItsLength) {
  // An L-shaped line: 6 m east, then 2 m north, 1.2 m wide.
  std::vector<Vec3> pts{{0, 0.25f, 0}, {6, 0.25f, 0}, {6, 0.25f, 2}};
  auto strip = BuildRibbon(pts, 1.2f, 1.2f, {4, 1}, {-0.5f, 0});
  ASSERT_EQ(strip.size(), 6u);
  for (size_t i = 0; i < strip.size(); i += 2) {
    EXPECT_NEAR(Distance(strip[i].position, strip[i + 1].position), 1.2f, 1e-4f) << "point " << i / 2;
    EXPECT_FLOAT_EQ(strip[i].position.y, 0.25f) << "flat on the ground";
    EXPECT_FLOAT_EQ(strip[i].uv.x, strip[i + 1].uv.x);
    EXPECT_FLOAT_EQ(strip[i].uv.y, 0);
    EXPECT_FLOAT_EQ(strip[i + 1].uv.y, 1);
  }
  // u runs over the length: tiling 4 from the offset, 3/4 of the way at the corner.
  EXPECT_FLOAT_EQ(strip[0].uv.x, -0.5f);
  EXPECT_FLOAT_EQ(strip[2].uv.x, -0.5f + 4 * 0.75f);
  EXPECT_FLOAT_EQ(strip[4].uv.x, 3.5f);
  // The first edge stands across the first segment.
  EXPECT_NEAR(strip[0].position.x, 0, 1e-5f);
  EXPECT_NEAR(std::abs(strip[0].position.z), 0.6f, 1e-5f);
}

TEST(LineRibbon, TooFewOrCoincidentPointsDrawNothing) {
  EXPECT_TRUE(BuildRibbon({}, 1, 1, {1, 1}, {}).empty());
  EXPECT_TRUE(BuildRibbon({{1, 0, 1}}, 1, 1, {1, 1}, {}).empty());
  EXPECT_TRUE(BuildRibbon({{1, 0, 1}, {1, 0, 1}}, 1, 1, {1, 1}, {}).empty());
}

}  // namespace
