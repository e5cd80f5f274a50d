// The flying forms in the shipped gameplay scene, driven through the console as a tester would:
// the dragon takes off and lands, the mini dragon calls in a flyer, the train takes to the air.
#include <gtest/gtest.h>

#include "app/console/Console.h"
#include "app/host/Host.h"
#include "engine/core/Math.h"

using namespace ish;

namespace {

// Take-off, flight, landing and changes of form are checked purely through console answers, with
// no engine object touched directly. Ok sends a line, fails the test unless the answer is a JSON
// object marked ok, and hands it to Active, Position and Flyers. Play writes the prefs before
// loading the scene, then stands the robot at z = -60. After that, tests press buttons or hold
// keys, advance time, and compare the new positions, cameras and flyer counts with values saved
// earlier.
class Flying : public ::testing::Test {
 protected:
  Json Ok(const std::string& line) {
    std::optional<std::string> answer = console.Execute(line);
    // Parsing with exceptions off turns malformed text into a discarded value, which then fails
    // the is_object check and is reported with its line.
    Json j = answer ? Json::parse(*answer, nullptr, false) : Json();
    EXPECT_TRUE(j.is_object() && j.value("ok", false)) << line << " -> " << (answer ? *answer : "(none)");
    return j.is_object() ? j : Json::object();
  }
  bool Active(const std::string& path) { return Ok("obj " + path)["activeInHierarchy"].get<bool>(); }
  Vec3 Position(const std::string& path) {
    const Json p = Ok("obj " + path)["position"];
    return p.is_array() && p.size() == 3 ? Vec3{p[0].get<float>(), p[1].get<float>(), p[2].get<float>()} : Vec3{};
  }
  // Flying enemies in the world (not the kinds kept under /EnemyKinds).
  int Flyers() {
    int n = 0;
    for (const char* kind : {"Flyer1", "Flyer2", "Flyer3"}) {
      const Json found = Ok(std::string("find ") + kind);
      // rfind with position 0 matches only at the start of the path, so this skips the templates
      // and counts the flyers out in the world.
      for (const Json& p : found["paths"])
        if (p.get<std::string>().rfind("/EnemyKinds/", 0) != 0) ++n;
    }
    return n;
  }
  void Play(int robotChoice) {
    Ok("pref mode 4");
    Ok("pref VehicleIndex " + std::to_string(robotChoice));
    Ok("load GamePlay");
    Ok("step 2");
    Ok("place /PlayerForms/TrainRobot 0 0.1 -60 0");
    Ok("advance 0.5");
  }

  // Declared before the console, which is built from it, so it is constructed first and destroyed
  // last.
  Host host{HostOptions{.saveDir = {}, .assets = {}}};
  console::Console console{host};
};

TEST_F(Flying, TheDragonTakesOffFliesFiresAndLands) {
  Play(0);
  // Ridden as boarding leaves it: the dragon, its canvas and its camera on, the robot off.
  for (const char* line : {"active /PlayerForms/TrainRobot off", "active /Cameras/MainCamera off",
                           "place /PlayerForms/RideDragon 0 0.1 -60 0", "active /PlayerForms/RideDragon on",
                           "active /HUD/DragonCanvas on", "active /Cameras/DragonCamera on", "active /HUD/ExitButton on",
                           "advance 0.5"})
    Ok(line);
  EXPECT_TRUE(Active("/HUD/DragonCanvas/TakeOff"));
  EXPECT_TRUE(Active("/HUD/DragonCanvas/GroundFire"));
  EXPECT_FALSE(Active("/HUD/DragonCanvas/Land"));
  // Counted before take-off because the scene may already hold flyers; only the increase matters.
  const int flyersBefore = Flyers();

  Ok("press /HUD/DragonCanvas/TakeOff");
  Ok("step 1");
  EXPECT_FALSE(Active("/HUD/ExitButton")) << "the dragon is left only on the ground";
  EXPECT_EQ(Flyers(), flyersBefore + 1) << "one flying enemy comes for it";
  EXPECT_TRUE(Ok("get /GameManager GameManager isDragonFly")["value"].get<bool>());
  EXPECT_TRUE(Active("/Cameras/DragonFlyCamera"));
  EXPECT_FALSE(Active("/Cameras/DragonCamera"));
  EXPECT_TRUE(Active("/HUD/DragonCanvas/FlyFire"));

  const Vec3 ground = Position("/PlayerForms/RideDragon");
  Ok("input key R down");  // the climb button's key
  Ok("input axis Vertical 1");
  Ok("advance 3");
  // Releases the climb key and the forward axis together, so the next stretch tests hovering
  // without input.
  Ok("input clear");
  const Vec3 up = Position("/PlayerForms/RideDragon");
  EXPECT_GT(up.y, ground.y + 4.0f) << "it climbs";
  EXPECT_GT(up.z, ground.z + 10.0f) << "and flies forward";
  Ok("advance 2");
  // Some sinking is allowed, up to 1.5 over two seconds, but not a fall.
  EXPECT_GT(Position("/PlayerForms/RideDragon").y, up.y - 1.5f) << "and holds its height when let go";

  Ok("input key F down");  // fire breath in flight
  Ok("advance 0.5");
  Ok("input key F up");
  EXPECT_GT(Ok("call /PlayerForms/RideDragon/Breath RayWeapon ShotsFired")["result"].get<int>(), 0);

  Ok("press /HUD/DragonCanvas/Land");
  Ok("advance 4");
  EXPECT_TRUE(Active("/HUD/ExitButton"));
  EXPECT_FALSE(Ok("get /GameManager GameManager isDragonFly")["value"].get<bool>());
  EXPECT_LT(Position("/PlayerForms/RideDragon").y, 0.5f) << "back on the ground";
  EXPECT_TRUE(Active("/Cameras/DragonCamera"));
}

// The breath layer is switched off at 1.5 s, half way through its 3 s clip: the head, held
// high by the breath, must come down over a few frames, not in one.
TEST_F(Flying, TheDragonsHeadComesDownSmoothlyWhenItsBreathIsCutShort) {
  Play(0);
  for (const char* line : {"active /PlayerForms/TrainRobot off", "place /PlayerForms/RideDragon 0 0.1 -60 0",
                           "active /PlayerForms/RideDragon on", "advance 0.5"})
    Ok(line);
  Ok("call /PlayerForms/RideDragon DragonFlyController GroundAttack");
  Ok("advance 1.3");
  const std::string head = "/PlayerForms/RideDragon/Frame/Spine/Head";
  auto headPitch = [&] { return Ok("obj " + head)["euler"][0].get<float>(); };
  float last = headPitch(), widest = 0, start = last;
  for (int f = 0; f < 40; ++f) {  // 1.3 s to 2 s after the breath began
    Ok("step 1");
    // Euler angles wrap at 360, so a plain difference from 359 to 1 would read -358. The remainder
    // brings it back to 2 degrees.
    float now = headPitch(), d = std::fabs(std::remainder(now - last, 360.0f));
    widest = std::max(widest, d);
    last = now;
  }
  EXPECT_EQ(Ok("anim /PlayerForms/RideDragon")["layers"][2]["weight"].get<float>(), 0) << "the game turned the layer off";
  // Both limits are needed: the head must drop more than 8 degrees in all, yet under 2.5 in any
  // one frame, which spreads the drop over at least four frames.
  EXPECT_GT(std::fabs(std::remainder(last - start, 360.0f)), 8) << "the head came down from the breath";
  EXPECT_LT(widest, 2.5f) << "no frame moves it by more than a couple of degrees";
}

TEST_F(Flying, TheMiniDragonCallsInOneFlyerTwoSecondsAfterItAppears) {
  Play(1);
  const int before = Flyers();
  Ok("call /GameManager GameManager Transformation 2");
  Ok("advance 1.5");  // the transformation itself
  EXPECT_TRUE(Active("/PlayerForms/Ufo"));
  Ok("advance 1.0");
  // 2.5 s after the call the form has been out for about one second, too early for the flyer. The
  // next 1.2 s carry it past the two-second mark.
  EXPECT_EQ(Flyers(), before);
  Ok("advance 1.2");
  EXPECT_EQ(Flyers(), before + 1);
  Ok("input key Space down");  // speed up on the key panel
  Ok("advance 0.5");
  Ok("input clear");
  EXPECT_GT(Ok("call /PlayerForms/Ufo MiniDragonController EngineForce")["result"].get<float>(), 20.0f);
  // The force has risen above 20 while the label still shows 20, because the key path does not go
  // through whatever updates the text.
  EXPECT_EQ(Ok("get /HUD/UfoCanvas/Height Text text")["value"], "Height [ 20 ] ") << "keys write the force directly";
}

TEST_F(Flying, TheThirdRobotsTrainTakesToTheAirAndBack) {
  Play(2);
  Ok("call /GameManager GameManager Transformation 9");
  Ok("advance 2");
  ASSERT_TRUE(Active("/PlayerForms/Train2"));
  // Drives for a second first, so that matching positions show the flying train took over the
  // train's current place.
  Ok("input axis Vertical 1");
  Ok("advance 1");
  Ok("input clear");
  const Vec3 at = Position("/PlayerForms/Train2");
  Ok("press /PlayerForms/Train2/Controls/Fly");
  // No frame is stepped after the press, so the swap of form, camera, active player and minimap
  // target must be complete when the press returns.
  EXPECT_FALSE(Active("/PlayerForms/Train2"));
  EXPECT_TRUE(Active("/PlayerForms/FlyingTrain"));
  EXPECT_TRUE(Active("/Cameras/FlyingTrainCamera"));
  EXPECT_FALSE(Active("/Cameras/VehicleCamera"));
  EXPECT_LT(Distance(Position("/PlayerForms/FlyingTrain"), at), 0.1f);
  EXPECT_EQ(Ok("get /GameManager GameManager activePlayer")["value"], "/PlayerForms/FlyingTrain");
  EXPECT_EQ(Ok("get /Minimap Minimap target")["value"], "/PlayerForms/FlyingTrain");

  Ok("input key Space down");
  Ok("advance 2");
  Ok("input clear");
  // Saved before the switch back and compared at once, height included, so the train is checked in
  // mid-air before it has had a frame to fall.
  const Vec3 high = Position("/PlayerForms/FlyingTrain");
  EXPECT_GT(high.y, at.y + 3.0f);
  Ok("press /HUD/FlyingTrainCanvas/ToTrain");
  EXPECT_TRUE(Active("/PlayerForms/Train2"));
  EXPECT_FALSE(Active("/PlayerForms/FlyingTrain"));
  EXPECT_EQ(Ok("get /GameManager GameManager activePlayer")["value"], "/PlayerForms/Train2");
  EXPECT_LT(Distance(Position("/PlayerForms/Train2"), high), 0.1f) << "put where the flying train was";
}

}  // namespace
