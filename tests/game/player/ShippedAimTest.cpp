// The robot's shoulder gun in the shipped gameplay scene follows what is under the middle of
// the screen, seen through the main camera.
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/player/ScreenPoint.h"
#include "tests/game/enemies/ShippedScene.h"

using namespace ish;
using namespace ish::test;

namespace {

// Adds nothing of its own; the name only groups the test, and the scene and its commands come from
// ShippedScene.
class ShippedAim : public ShippedScene {};

TEST_F(ShippedAim, TheRobotsGunTurnsToWhatIsUnderTheScreensMiddle) {
  Play(0, 0);
  Ok("call /GameManager GameManager HideInfoPanel");
  Ok("step 3");
  Camera* cam = Camera::main(engine());
  // ASSERT and not EXPECT, since the pointer is used right below.
  ASSERT_NE(cam, nullptr) << "the gameplay scene has a main camera";
  EXPECT_EQ(cam->gameObject()->Path(), "/Cameras/MainCamera");

  GameObject* gun = engine().Find("/PlayerForms/TrainRobot/Gun");
  ASSERT_NE(gun, nullptr);
  ScreenPoint* aim = gun->GetComponent<ScreenPoint>();
  ASSERT_NE(aim, nullptr);
  Vec2 px = aim->AimPixel(Screen::Width(engine()), Screen::Height(engine()));
  RaycastHit hit;
  // The ray uses the gun's own mask, so that the test's ray and the gun consider the same layers.
  ASSERT_TRUE(engine().GetModule<PhysicsWorld>()->Raycast(cam->ScreenPointToRay(Vec3{px.x, px.y, 0}), hit,
                                                          PhysicsWorld::kInfinity, aim->mask.value));
  Vec3 want = (hit.point - gun->transform().position()).Normalized();
  // 0.99 allows about 8 degrees between the gun's direction and the line to the struck point.
  EXPECT_GT(Dot(gun->transform().forward(), want), 0.99f) << "the gun looks at the aimed point";
}

}  // namespace
