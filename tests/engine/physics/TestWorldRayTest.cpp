#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace ish {
namespace {

// The test world's camera looks down at Block1 in the middle of the ground. On a screen 1081
// pixels wide the centre falls between two pixels; the ray through it is the camera's axis.
TEST(TestWorldPhysics, RayThroughTheScreenCentreHitsTheMiddleBlock) {
  Engine engine{EngineConfig{.echoLog = false}};
  auto& world = engine.AddModule<PhysicsWorld>(engine);
  DataStore store{std::filesystem::path(ISH_SOURCE_DIR) / "data"};
  ASSERT_EQ(store.Attach(engine), "");
  ASSERT_EQ(engine.LoadSceneNow("TestWorld"), "");
  Screen::Set(engine, 1081, 608);
  Camera* cam = Camera::main(engine);
  ASSERT_NE(cam, nullptr);
  Ray ray = cam->ScreenPointToRay(Vec3{1081 / 2.0f, 608 / 2.0f, 0});
  EXPECT_NEAR(Angle(ray.direction, cam->transform().forward()), 0, 1e-3f);
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast(ray, hit));
  EXPECT_EQ(hit.gameObject()->name, "Block1");
  // A pixel off the centre (540 of 1081) is not the axis any more.
  Ray off = cam->ScreenPointToRay(Vec3{540, 304, 0});
  EXPECT_GT(Angle(off.direction, cam->transform().forward()), 0.03f);

  // The ball falls onto the ground and comes to rest on it.
  GameObject* ball = engine.Find("Ball");
  ASSERT_NE(ball, nullptr);
  engine.AdvanceGameSeconds(3);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace ish
