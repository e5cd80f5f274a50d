#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/ShapeBox.h"

namespace ish::test {
namespace {

// The written-out box of each kind the step meets is Bullet's own to the bit, for turned, moved
// and scaled shapes alike; a kind it does not know (a compound) is still Bullet's answer.
TEST(ShapeBoxTest, TightBoxIsBulletsBoxToTheBit) {
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 1.25f, 3)));
  shapes.push_back(std::make_unique<btBoxShape>(btVector3(1e-3f, 2, 0.3f)));
  shapes.push_back(std::make_unique<btCapsuleShape>(0.4f, 1.2f));
  shapes.push_back(std::make_unique<btCapsuleShapeX>(0.25f, 2));
  shapes.push_back(std::make_unique<btCapsuleShapeZ>(0.6f, 0));
  shapes.push_back(std::make_unique<btSphereShape>(0.7f));
  auto scaled = std::make_unique<btSphereShape>(0.5f);
  scaled->setLocalScaling(btVector3(3, 3, 3));
  shapes.push_back(std::move(scaled));
  auto marginBox = std::make_unique<btBoxShape>(btVector3(2, 2, 2));
  marginBox->setMargin(0.2f);
  shapes.push_back(std::move(marginBox));
  auto compound = std::make_unique<btCompoundShape>();
  compound->addChildShape(btTransform(btQuaternion(0.3f, 0.1f, 0.2f), btVector3(1, 0, 0)), shapes[0].get());
  shapes.push_back(std::move(compound));

  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-1, 1);
  for (int i = 0; i < 200; ++i) {
    btQuaternion q(u(rng), u(rng), u(rng), u(rng));
    if (i % 5 == 0) q = btQuaternion(0, 0, 0, 1);  // upright: the zeros in the turn
    q.normalize();
    const btTransform t(q, btVector3(u(rng) * 100, u(rng) * 100, u(rng) * 100));
    for (const auto& s : shapes) {
      btVector3 lo, hi, bulletLo, bulletHi;
      TightBox(*s, t, lo, hi);
      s->getAabb(t, bulletLo, bulletHi);
      for (int a = 0; a < 3; ++a) {
        ASSERT_EQ(0, std::memcmp(&lo[a], &bulletLo[a], sizeof(btScalar))) << s->getName() << " pose " << i;
        ASSERT_EQ(0, std::memcmp(&hi[a], &bulletHi[a], sizeof(btScalar))) << s->getName() << " pose " << i;
      }
    }
  }
}

}  // namespace
}  // namespace ish::test
