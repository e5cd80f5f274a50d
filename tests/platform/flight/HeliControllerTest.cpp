// The proving ground's helicopter: climb and descend keys, the engine force, moving, turning,
// its panel's switch and the rotors.
#include "tests/platform/ProvingGround.h"

using namespace ish;
using namespace ish::test;

namespace {

// Each test starts from the helicopter after one second of settling, so Height gives a resting
// ground level. Engine reads the force through a console call, the same way the tests set it.
class Heli : public ProvingGround {
 protected:
  void SetUp() override {
    ProvingGround::SetUp();
    Advance(1);
  }
  float Engine() { return Ok("call /Chopper HeliController EngineForce")["result"].get<float>(); }
  float Height() { return Position("/Chopper").y; }
};

TEST_F(Heli, ClimbsWhileClimbIsHeldAndHoldsItsHeightAfter) {
  const float ground = Height();
  Ok("input key Space down");
  Advance(3);
  Ok("input key Space up");
  const float up = Height();
  EXPECT_GT(up, ground + 3.0f);
  EXPECT_GT(Engine(), 9.81f);
  EXPECT_LE(Engine(), Ok("call /Chopper HeliController MaxEngineForce")["result"].get<float>());
  // Four seconds let the leftover climb die out before held is read, so the next two measure
  // hovering and not coasting.
  Advance(4);
  const float held = Height();
  Advance(2);
  EXPECT_NEAR(Height(), held, 0.5f) << "letting go hovers";
  EXPECT_GT(Get("/Chopper/Model/MainRotor", "HeliRotor", "RotorSpeed").get<float>(), 100.0f);

  Ok("input key C down");
  Advance(3);
  Ok("input key C up");
  EXPECT_LT(Height(), held - 2.0f) << "descend brings it down";
}

TEST_F(Heli, AtZeroEngineForceNothingHoldsItUp) {
  Ok("input key Space down");
  Advance(3);
  Ok("input key Space up");
  Advance(4);  // hovering
  // The assist goes off before the force is zeroed, as the last checks need the force to be still
  // 0 a second later.
  Ok("set /Chopper HeliController hoverAssist false");
  Ok("call /Chopper HeliController SetEngineForce 0");
  const float top = Height();
  Advance(1);
  // With drag 1 the drop after t seconds is 9.81 * (t - 1 + e^-t), so t = 1 gives 9.81 * 0.368 =
  // 3.61 m.
  EXPECT_LT(Height(), top - 3.0f) << "falling as a body with drag 1 falls: 3.6 m in the first second";
  EXPECT_EQ(Engine(), 0.0f);
  EXPECT_EQ(Get("/Chopper/Model/MainRotor", "HeliRotor", "RotorSpeed").get<float>(), 0.0f);
}

TEST_F(Heli, MovesAndTurnsInFlightAndNotWithItsPanelOff) {
  Ok("input key Space down");
  Advance(2);
  Ok("input key Space up");
  Advance(1);
  const Vec3 p0 = Position("/Chopper"), f0 = Forward("/Chopper");
  Ok("input key W down");
  Advance(2);
  Ok("input key W up");
  const Vec3 moved = Position("/Chopper") - p0;
  // Projecting onto the heading taken before the key went down leaves sideways drift and height
  // out of the distance.
  EXPECT_GT(Dot(moved, f0), 5.0f) << "forward along its heading";

  Ok("input key E down");
  Advance(1);
  Ok("input key E up");
  const Vec3 f1 = Forward("/Chopper");
  // The dot is the cosine of the turn: below 0.5 means over 60 degrees. It cannot tell left from
  // right, so the sign of the cross product's y does.
  EXPECT_LT(Dot(f0, f1), 0.5f) << "about 90 degrees to the right";
  EXPECT_GT(Cross(f0, f1).y, 0.5f);

  // The panel off: its keys do nothing; the stick still steers.
  Ok("enable /Chopper HeliKeyPanel off");
  const float h = Height();
  Ok("input key Space down");
  Advance(1);
  Ok("input key Space up");
  EXPECT_NEAR(Height(), h, 0.6f);
  Ok("input axis Horizontal -1");
  Advance(1);
  Ok("input clear");
  EXPECT_GT(Dot(f0, Forward("/Chopper")), 0.8f) << "turned back left by the stick";
}

TEST_F(Heli, AKnockSpinsItAboutItselfAndFades) {
  Ok("input key Space down");
  Advance(2);
  Ok("input key Space up");
  const Vec3 f0 = Forward("/Chopper");
  Ok("call /Chopper HeliController RotateAboutItself 360");
  Advance(0.25);
  EXPECT_LT(Dot(f0, Forward("/Chopper")), 0.9f);
  Advance(3);
  const Vec3 f1 = Forward("/Chopper");
  // The spin may end at any heading, so two late headings a second apart are compared, not the
  // first one.
  Advance(1);
  EXPECT_GT(Dot(f1, Forward("/Chopper")), 0.99f) << "the spin has died away";
}

}  // namespace
