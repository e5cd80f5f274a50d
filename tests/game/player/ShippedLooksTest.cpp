// The forms' moving parts in the shipped gameplay scene, driven through the console: wheels
// that roll with the speed, a fork that steers, rotors that wind up to climb, a jet that banks.
#include <cmath>

#include "tests/game/enemies/ShippedScene.h"

using namespace ish;
using namespace ish::test;

namespace {

class ShippedLooks : public ShippedScene {
 protected:
  void SetUp() override {
    Play(0, 10);  // every parked form is open by then
    Ok("call /GameManager GameManager HideInfoPanel");
    Ok("place /PlayerForms/TrainRobot 0 0 -40 0");
    Advance(1);
  }
  Transform& T(const std::string& path) {
    GameObject* g = engine().FindPath(path);
    EXPECT_NE(g, nullptr) << path;
    return g ? g->transform() : engine().CreateObject("Missing " + path)->transform();  // fails on, without a crash
  }
  float Number(const std::string& line) { return Ok(line)["result"].get<float>(); }
  float Field(const std::string& path, const std::string& comp, const std::string& field) {
    return Get(path, comp, field).get<float>();
  }
};

}  // namespace

// Each drawn wheel hangs centred under the body (not at the side of its ray), rolls through
// as many degrees as the distance it covers, and the bike's fork turns with its steering while
// the one-tyre bike's frame stays level inside its rolling ring.
TEST_F(ShippedLooks, TheBikesRollOnCentredWheelsThatTurnWithTheDistanceAndSteerWithTheFork) {
  struct Case {
    std::vector<std::string> board;
    std::string form;
    std::vector<std::string> wheels;
    float radius;
    std::string steering;  // turns with the steering; empty: the frame must stay still
  };
  const std::vector<Case> cases = {
      {{"call /GameManager GameManager Transformation 7"}, "/PlayerForms/Bike", {"FrontWheel", "RearWheel"}, 0.4f,
       "Frame/Steering"},
      {{"place /PlayerForms/TrainRobot 45 0 3 180", "advance 1", "call /PickUpVehicles PickUpVehicles EnterTireBike"},
       "/PlayerForms/OneTyreBike", {"Wheel"}, 1.0f, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    SetUp();
    for (const std::string& line : c.board) Ok(line);
    Advance(2);
    ASSERT_EQ(player()->Path(), c.form);
    Ok("input axis Vertical 1");
    Advance(0.5);
    std::vector<Quat> last;
    for (const std::string& w : c.wheels) last.push_back(T(c.form + "/" + w).localRotation);
    Vec3 at = T(c.form).position();
    float distance = 0;
    std::vector<float> turned(c.wheels.size(), 0);
    for (int f = 0; f < 60; ++f) {
      Ok("step 1");
      Vec3 now = T(c.form).position();
      distance += Distance(Vec3{now.x, 0, now.z}, Vec3{at.x, 0, at.z});
      at = now;
      for (size_t i = 0; i < c.wheels.size(); ++i) {
        Quat q = T(c.form + "/" + c.wheels[i]).localRotation;
        turned[i] += Quat::Angle(last[i], q);
        last[i] = q;
      }
    }
    ASSERT_GT(distance, 3) << "it drove";
    for (size_t i = 0; i < c.wheels.size(); ++i) {
      const Vec3 p = T(c.form + "/" + c.wheels[i]).localPosition;
      EXPECT_NEAR(p.x, 0, 0.02) << c.wheels[i] << " is drawn on the body's middle line";
      EXPECT_NEAR(turned[i], distance / c.radius * kRad2Deg, 0.2f * distance / c.radius * kRad2Deg)
          << c.wheels[i] << " rolls without slipping";
    }
    Ok("input axis Horizontal 0.8");
    Advance(0.4);
    const float steer = Number("call " + c.form + " CarController steerAngle");
    EXPECT_GT(std::fabs(steer), 3) << "the wheels steer";
    if (!c.steering.empty()) {
      EXPECT_LT(Quat::Angle(T(c.form + "/" + c.steering).localRotation, Quat::AngleAxis(steer, Vec3::Up())), 0.5f)
          << "the fork and handlebar turn with the steering";
    } else {
      EXPECT_LT(Quat::Angle(T(c.form + "/Frame").localRotation, Quat{}), 0.01f) << "the frame does not roll or steer";
      EXPECT_NEAR(T(c.form + "/Wheel").localPosition.z, 0, 0.02) << "the ring stays round its rider";
    }
    Ok("input clear");
  }
}

// The drone's four rotors and the helicopter's main rotor spin with the engine force, faster
// while the climb button is held and slower while descending, and the blades turn that fast.
TEST_F(ShippedLooks, TheFlyersRotorsSpinWithTheEngineAndWindUpToClimb) {
  struct Case {
    int robot;
    std::vector<std::string> rotors;  // objects carrying a HeliRotor, with the blades each spins
    std::vector<std::string> blades;
    float perForce;
  };
  const std::string drone = "/PlayerForms/Ufo/DroneLook/", heli = "/PlayerForms/Ufo/HelicopterLook/";
  for (const Case& c : {Case{0, {"SpinFL", "SpinFR", "SpinBL", "SpinBR"}, {"RotorFL", "RotorFR", "RotorBL", "RotorBR"}, 40},
                        Case{2, {"Rotor"}, {"MainRotor"}, 80}}) {
    SCOPED_TRACE("robot " + std::to_string(c.robot));
    Ok("pref VehicleIndex " + std::to_string(c.robot));
    SetUp();
    const std::string look = c.robot == 0 ? drone : heli;
    Ok("call /GameManager GameManager Transformation 2");
    Advance(2.5);
    ASSERT_EQ(player()->Path(), "/PlayerForms/Ufo");
    const float force = Number("call /PlayerForms/Ufo MiniDragonController EngineForce");
    auto speeds = [&] {
      std::vector<float> v;
      for (const std::string& r : c.rotors) v.push_back(Field(look + r, "HeliRotor", "RotorSpeed"));
      return v;
    };
    for (float s : speeds()) EXPECT_NEAR(s, force * c.perForce, 1) << "hovering";
    // The blades turn by the rotor's speed each frame.
    const Quat before = T(look + c.blades[0]).localRotation;
    Ok("step 1");
    EXPECT_NEAR(Quat::Angle(before, T(look + c.blades[0]).localRotation), force * c.perForce / 60, 1.5f);

    struct Phase {
      const char* key;
      bool faster;
    };
    for (Phase p : {Phase{"R", true}, Phase{"V", false}}) {
      Ok(std::string("input key ") + p.key + " down");
      Advance(1);
      for (float s : speeds()) {
        if (p.faster) EXPECT_GT(s, 1.4f * force * c.perForce) << "climbing";
        else EXPECT_LT(s, 0.75f * force * c.perForce) << "descending";
      }
      Ok(std::string("input key ") + p.key + " up");
    }
    Advance(1.5);
    for (float s : speeds()) EXPECT_NEAR(s, force * c.perForce, 0.05f * force * c.perForce) << "back to hover";
  }
}

// The flying train's rear fan turns with its engine, and faster as the engine climbs.
TEST_F(ShippedLooks, TheFlyingTrainsFanTurnsWithItsEngine) {
  Ok("call /GameManager GameManager Transformation 9");
  Advance(2);
  Ok("press /PlayerForms/Train0/Controls/Fly");
  Advance(0.5);
  const float hover = Field("/PlayerForms/FlyingTrain/Fan", "HeliRotor", "RotorSpeed");
  EXPECT_GT(hover, 300);
  const Quat before = T("/PlayerForms/FlyingTrain/Model/RearFan").localRotation;
  Ok("step 1");
  EXPECT_GT(Quat::Angle(before, T("/PlayerForms/FlyingTrain/Model/RearFan").localRotation), 3) << "the fan turns";
  Ok("input key Space down");
  Advance(1);
  EXPECT_GT(Field("/PlayerForms/FlyingTrain/Fan", "HeliRotor", "RotorSpeed"), hover * 1.2f) << "and winds up to climb";
}

// Turning right dips the right wing and turning left the left one; flying ahead keeps the nose
// level (a helicopter would tip it down).
TEST_F(ShippedLooks, TheJetBanksIntoItsTurnsAndKeepsItsNoseLevel) {
  Ok("place /PlayerForms/TrainRobot 0 0 46 0");
  Advance(1);
  Ok("call /PickUpVehicles PickUpVehicles EnterJet");
  Advance(1);
  ASSERT_EQ(player()->Path(), "/PlayerForms/Jet");
  Ok("input key R down");
  Advance(2);
  Ok("input key R up");
  Ok("input axis Vertical 1");
  for (float turn : {1.0f, -1.0f}) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    Ok("input axis Horizontal " + std::to_string(turn));
    Advance(1.5);
    const float left = T("/PlayerForms/Jet/Frame/WingLightL").position().y;
    const float right = T("/PlayerForms/Jet/Frame/WingLightR").position().y;
    EXPECT_GT((left - right) * turn, 1) << "the wing on the inside of the turn is lower";
    const Vec3 nose = T("/PlayerForms/Jet/Frame/Nose").position(), tail = T("/PlayerForms/Jet/Frame/Nozzle").position();
    EXPECT_NEAR(nose.y - tail.y, 0, 0.1f) << "the nose stays level";
  }
  // Left in the middle of a turn, the jet's exit marker (in the banking frame) still stands the robot upright.
  Ok("call /PickUpVehicles PickUpVehicles ExitJet");
  ASSERT_EQ(player()->Path(), "/PlayerForms/TrainRobot");
  EXPECT_LT(Angle(T("/PlayerForms/TrainRobot").rotation() * Vec3::Up(), Vec3::Up()), 0.5f);
}
