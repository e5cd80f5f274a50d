#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine/physics/LaneTransforms.h"

namespace ish::test {
namespace {

bool Bits(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 16) == 0; }

// The four-wide products give Bullet's own to the bit, fourth lane included: turned and placed
// points, points taken into a frame, one frame seen from another, one turn after another; over
// random poses, axis-aligned ones with their signed zeros, and far-off origins.
TEST(LaneTransforms, AreBulletsProductsToTheBit) {
  std::mt19937 rng(5);
  auto u = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto vec = [&](float r) { return btVector3(u(-r, r), u(-r, r), u(-r, r)); };
  auto pose = [&](int i) {
    if (i % 5 == 0) return btTransform(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI * (i % 4)), vec(3));
    return btTransform(btQuaternion(vec(1).normalized(), u(-3.2f, 3.2f)), vec(i % 3 ? 50 : 5000));
  };
  for (int i = 0; i < 3000; ++i) {
    const btTransform t = pose(i), v = pose(i + 1);
    const btVector3 x = i % 7 ? vec(40) : btVector3(-0.f, 0, -0.f);
    const lanes::Place place(t);
    ASSERT_TRUE(Bits(lanes::Vector(place(x)), t * x)) << i;
    ASSERT_TRUE(Bits(lanes::Vector(place.Turn(x)), t.getBasis() * x)) << i;
    ASSERT_TRUE(Bits(lanes::InvXform(t, x), t.invXform(x))) << i;
    const btTransform ours = lanes::InverseTimes(t, v), theirs = t.inverseTimes(v);
    for (int r = 0; r < 3; ++r) ASSERT_TRUE(Bits(ours.getBasis()[r], theirs.getBasis()[r])) << i << "/" << r;
    const btMatrix3x3 turns = lanes::Times(t.getBasis(), v.getBasis()), bullets = t.getBasis() * v.getBasis();
    for (int r = 0; r < 3; ++r) ASSERT_TRUE(Bits(turns[r], bullets[r])) << i << "/" << r;
    ASSERT_TRUE(Bits(ours.getOrigin(), theirs.getOrigin())) << i;
  }
}

}  // namespace
}  // namespace ish::test
