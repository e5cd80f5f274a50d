// The walker of the proving ground: stick, camera heading, steps, walls, slopes and jumps.
#include "engine/core/Engine.h"
#include "platform/character/ThirdPersonCharacter.h"
#include "tests/platform/ProvingGround.h"

using namespace ish;
using namespace ish::test;

namespace {

class Walker : public ProvingGround {
 protected:
  // Puts the walker at (x, 0, z) facing `yaw`, lets it settle, and holds the stick forward.
  void WalkFrom(float x, float z, float yaw, double seconds) {
    Ok("place /Walker " + std::to_string(x) + " 0.05 " + std::to_string(z) + " " + std::to_string(yaw));
    Advance(0.5);
    Ok("input axis Vertical 1");
    Advance(seconds);
    Ok("input clear");
  }
};

TEST_F(Walker, ClimbsTheLowStepAndIsStoppedByTheHighOne) {
  const Vec3 start = Position("/Walker");
  WalkFrom(start.x, start.z, 0, 2);
  const Vec3 onStep = Position("/Walker");
  EXPECT_GT(onStep.z - start.z, 10.0f) << "forward along the camera's heading";
  EXPECT_NEAR(onStep.x, start.x, 0.5f);
  EXPECT_NEAR(onStep.y, 0.3f, 0.1f) << "on top of the 0.3 m step (z 12 to 16)";
  Ok("input axis Vertical 1");
  Advance(1.5);
  const Vec3 end = Position("/Walker");
  EXPECT_LT(end.z, 20.0f - 0.8f) << "the 1 m step's face is at z = 20";
  EXPECT_GT(end.z, 18.0f) << "it walked up to it";
  EXPECT_NEAR(end.y, 0.0f, 0.1f);
}

TEST_F(Walker, NeverPassesTheThinWallAtFullSpeed) {
  WalkFrom(-10, 0, 0, 3);
  const Vec3 end = Position("/Walker");
  EXPECT_LT(end.z, 8.0f - 0.8f) << "the wall, 0.1 m thick, stands at z = 8";
  EXPECT_GT(end.z, 5.0f) << "it did walk up to the wall";
}

TEST_F(Walker, WalksUpTheGentleSlopeButNotTheSteepOne) {
  WalkFrom(10, 0, 0, 2);
  EXPECT_GT(Position("/Walker").y, 2.0f) << "the 30 degree slope rises from z = 7.4";
  WalkFrom(20, 0, 0, 3);
  EXPECT_LT(Position("/Walker").y, 1.0f) << "the 60 degree slope is a wall to it";
}

TEST_F(Walker, GoesWhereTheCameraLooksAfterThePadTurnsIt) {
  Ok("place /Walker -40 0.05 -40 0");
  Advance(0.5);
  // Drag the pad (right half of the screen) to turn the view by about 90 degrees.
  const float yawBefore = Ok("call /Cameras/WalkerCamera ThirdPersonFollowCamera yaw")["result"].get<float>();
  Ok("input pointer 1 1200 500 down");  // the pad: the right half of the 1920 x 1080 screen
  for (int i = 1; i <= 20; ++i) {
    Ok("input pointer 1 " + std::to_string(1200 + i * 9) + " 500 move");
    Ok("step 1");
  }
  Ok("input pointer 1 1380 500 up");
  const float yaw = Ok("call /Cameras/WalkerCamera ThirdPersonFollowCamera yaw")["result"].get<float>();
  EXPECT_GT(std::abs(yaw - yawBefore), 20.0f) << "the pad turned the view";
  Advance(0.3);
  const Vec3 cam = Forward("/Cameras/WalkerCamera");
  const Vec3 flat = Vec3{cam.x, 0, cam.z}.Normalized();
  const Vec3 start = Position("/Walker");
  Ok("input axis Vertical 1");
  Advance(1);
  Ok("input clear");
  const Vec3 moved = Position("/Walker") - start;
  EXPECT_GT(moved.Magnitude(), 4.0f);
  EXPECT_GT(Dot(Vec3{moved.x, 0, moved.z}.Normalized(), flat), 0.95f) << "along the camera's heading";
}

TEST_F(Walker, JumpsAndLandsAndStandsStillWithItsInputOff) {
  Ok("place /Walker -40 0.05 -40 0");
  Advance(0.5);
  Ok("input button Jump down");
  Advance(0.3);
  Ok("input button Jump up");
  EXPECT_GT(Position("/Walker").y, 1.0f);
  EXPECT_FALSE(Ok("call /Walker ThirdPersonCharacter isGrounded")["result"].get<bool>());
  Advance(2);
  EXPECT_NEAR(Position("/Walker").y, 0.0f, 0.05f);
  EXPECT_TRUE(Ok("call /Walker ThirdPersonCharacter isGrounded")["result"].get<bool>());

  // The input part switched off (as the dragon does in flight): the stick moves nothing.
  Ok("enable /Walker ThirdPersonUserControl off");
  const Vec3 before = Position("/Walker");
  Ok("input axis Vertical 1");
  Advance(1);
  EXPECT_LT((Position("/Walker") - before).Magnitude(), 0.05f);
}

}  // namespace
