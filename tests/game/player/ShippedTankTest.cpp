// The player's tank, the robot's head and the droid's camel in the shipped gameplay scene,
// driven through the console as a tester would: pick the mode, close the objective box, walk,
// board, drive and fire.
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/EnemyRobotShooter.h"
#include "platform/traffic/Pedestrian.h"
#include "platform/weapons/Weapon.h"
#include "platform/weapons/WeaponLauncher.h"
#include "tests/game/enemies/ShippedScene.h"

using namespace ish;
using namespace ish::test;

namespace {

const std::string kRobot = "/PlayerForms/TrainRobot";
const std::string kTank = "/PlayerForms/Tank";
const std::string kParked = "/PickupVehicles/ParkedTank";

// Most checks read the scene back through the console's JSON answers. Shot counts, track offsets
// and the body's velocity are read from the engine's components instead. Paths are written from
// the scene root, so a renamed object in the scene breaks the constants above first.
class ShippedTank : public ShippedScene {
 protected:
  bool Shown(const std::string& path) { return Ok("obj " + path).value("activeInHierarchy", false); }
  // An answer without a position array gives the origin, so a distance measured to it would be a
  // distance to (0, 0, 0).
  Vec3 Pos(const std::string& path) {
    Json p = Ok("obj " + path)["position"];
    return p.is_array() ? Vec3{p[0].get<float>(), p[1].get<float>(), p[2].get<float>()} : Vec3{};
  }
  float Yaw(const std::string& path) { return Ok("obj " + path)["euler"][1].get<float>(); }
  // Counts the shots of the launcher's first weapon only. It gives -1 when the object, the
  // launcher or the weapon is missing, so an expected 0 also proves that the gun exists.
  int Shots(const std::string& launcher) {
    GameObject* g = engine().Find(launcher);
    WeaponLauncher* l = g ? g->GetComponent<WeaponLauncher>() : nullptr;
    Weapon* w = l && !l->weapons.empty() ? l->weapons[0].get() : nullptr;
    return w ? w->ShotsFired() : -1;
  }
  // The track is a child of Model/Running, named TrackL or TrackR in these tests, and x is the
  // direction in which its texture scrolls.
  float TrackOffset(const std::string& track) {
    return engine().Find(kTank + "/Model/Running/" + track)->GetComponent<MeshRenderer>()->material().mainTextureOffset.x;
  }
  // A tank level from its start: the objective box closed, the robot beside the tank.
  void StartTankLevel() {
    // Mode 1 is the tank mode, and the second argument picks its first level. The box is closed
    // before the steps so that play has begun when they run.
    Play(1, 0);
    Ok("call /GameManager GameManager HideInfoPanel");
    Ok("step 3");
  }
  // An ASSERT in a helper leaves only the helper. A failed boarding is recorded, but the calling
  // test goes on with its next line.
  void Board() {
    ASSERT_TRUE(Shown("/HUD/EnterButton"));
    Ok("press /HUD/EnterButton");
    Ok("step 1");
    ASSERT_EQ(player(), engine().Find(kTank));
  }
};

TEST_F(ShippedTank, ATankLevelPutsTheRobotBesideTheParkedTankAndTheEnterButtonBoardsIt) {
  Play(1, 0);
  EXPECT_TRUE(Shown(kParked)) << "the tank waits in tank levels";
  EXPECT_FALSE(Shown(kTank));
  Ok("call /GameManager GameManager HideInfoPanel");
  Ok("step 3");
  // The start point only holds until play begins.
  Vec3 spot = Pos(kParked + "/Model/ExitPoint");
  EXPECT_LT(Distance(Pos(kRobot), spot), 0.1f);
  // The exit point gives a heading as well as a place, so the robot must also be turned the way it
  // points.
  EXPECT_NEAR(Yaw(kRobot), Yaw(kParked + "/Model/ExitPoint"), 0.5f);

  Board();
  EXPECT_FALSE(Shown(kParked));
  EXPECT_FALSE(Shown(kRobot));
  EXPECT_TRUE(Shown("/HUD/TankCanvas"));
  EXPECT_TRUE(Shown("/Cameras/TankCamera"));
  EXPECT_FALSE(Shown("/Cameras/MainCamera"));
  EXPECT_TRUE(Shown("/HUD/ExitButton"));
  EXPECT_FALSE(Shown("/HUD/PlayerCanvas/TransformButtons/VehicleBtn"));
  // The tank is given a second of physics before its height is compared with the parked one, which
  // stands at the right level.
  Advance(1);
  EXPECT_NEAR(Pos(kTank).y, Pos(kParked).y, 0.3f) << "it settles on its tracks, not through the road";

  Ok("press /HUD/ExitButton");
  Ok("step 2");
  EXPECT_EQ(player(), engine().Find(kRobot));
  EXPECT_TRUE(Shown(kParked));
  EXPECT_FALSE(Shown("/HUD/TankCanvas"));
  // Two frames are enough to swap the player back, but the Enter button is looked for only after
  // ten more.
  Ok("step 10");
  EXPECT_TRUE(Shown("/HUD/EnterButton")) << "the robot steps out beside it and can climb back in";
  EXPECT_EQ(Errors(), 0) << ErrorText();
}

TEST_F(ShippedTank, TheTankIsParkedInTankLevelsAndFreeModeOnly) {
  struct Case {
    int mode;
    bool parked, besideTank;
  };
  // Mode 1 parks the tank and starts the robot at it. Mode 4 parks the tank too, but the robot
  // starts elsewhere. All four modes are played in one engine, so each Play must also undo what
  // the previous mode showed.
  for (Case c : {Case{0, false, false}, Case{1, true, true}, Case{3, false, false}, Case{4, true, false}}) {
    SCOPED_TRACE(c.mode);
    Play(c.mode, 0);
    Ok("call /GameManager GameManager HideInfoPanel");
    Ok("step 3");
    EXPECT_EQ(Shown(kParked), c.parked);
    // The comparison works both ways: where besideTank is false, the robot has to be at least 0.1
    // m from the exit point.
    EXPECT_EQ(Distance(Pos(kRobot), Pos(kParked + "/Model/ExitPoint")) < 0.1f, c.besideTank);
  }
}

TEST_F(ShippedTank, DrivingScrollsTheTracksWithSpeedAndTheRoadWheelsTurnWithTheSprocket) {
  StartTankLevel();
  Board();
  Advance(2);  // settled on its suspension
  // Taken after settling, because the small movements of the suspension would scroll the texture
  // as well.
  const float still = TrackOffset("TrackL");
  Ok("step 10");
  EXPECT_NEAR(TrackOffset("TrackL"), still, 5e-3) << "standing still, the tracks all but hold";

  Vec3 from = Pos(kTank);
  // Kept from before the drive, to show later that the sprocket has turned.
  const Quat sprocketAtRest = engine().Find(kTank + "/Model/Running/DriveL")->transform().rotation();
  Ok("input axis Vertical 1");
  Advance(4);
  auto* body = engine().Find(kTank)->GetComponent<Rigidbody>();
  float speed = body->velocity.Magnitude();
  EXPECT_GT(speed, 4.0f);
  EXPECT_LE(speed, 14.5f) << "a heavy, slow machine";
  EXPECT_GT(Distance(Pos(kTank), from), 8.0f);
  // One frame moves the texture by the multiplier times the speed, on both tracks.
  float before = TrackOffset("TrackL"), beforeR = TrackOffset("TrackR");
  Ok("step 1");
  float v = body->velocity.Magnitude();
  // The offset falls as the tank drives forward, hence before minus after. At 10 m/s one frame
  // should lower it by 0.3, give or take 0.03. The speed is read after the step, and the tenth
  // allows for its change within the frame.
  EXPECT_NEAR(before - TrackOffset("TrackL"), 0.03f * v, 0.03f * v * 0.1f);
  EXPECT_NEAR(beforeR - TrackOffset("TrackR"), 0.03f * v, 0.03f * v * 0.1f);

  // Pulling back brakes it; then it rolls to a stop.
  Ok("input axis Vertical -1");
  Advance(1);
  Ok("input axis Vertical 0");
  Advance(3);
  EXPECT_LT(body->velocity.Magnitude(), 1.5f);
  // The dot product of two unit quaternions is the cosine of half the angle between them. The
  // absolute value is needed because q and -q are the same rotation. Below 0.99 means more than
  // about 16 degrees apart, and above 0.9995 less than about 4.
  auto dot = [](Quat a, Quat b) { return std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w); };
  Quat sprocket = engine().Find(kTank + "/Model/Running/DriveL")->transform().rotation();
  Quat road = engine().Find(kTank + "/Model/Running/RoadL1")->transform().rotation();
  EXPECT_LT(dot(sprocket, sprocketAtRest), 0.99f) << "the sprocket turned as it drove";
  EXPECT_GT(dot(sprocket, road), 0.9995f) << "the road wheel copies the sprocket";

  // Steered alone, it turns where it stands.
  Vec3 here = Pos(kTank);
  float yaw = Yaw(kTank);
  Ok("input axis Horizontal 1");
  Advance(2);
  Ok("input axis Horizontal 0");
  // Brings the difference into -180 to 180, so that passing north does not matter. From 350 to 20
  // it is -330 + 540 = 210, less 180, which is 30. A turn of more than half a circle would come
  // out negative.
  float turned = std::fmod(Yaw(kTank) - yaw + 540.0f, 360.0f) - 180.0f;
  EXPECT_GT(turned, 30.0f);
  EXPECT_LT(Distance(Pos(kTank), here), 2.0f);
  EXPECT_EQ(Errors(), 0) << ErrorText();
}

TEST_F(ShippedTank, HoldingFireShootsBothGunsInOneFrameTheRocketButtonARocketAndAKillPays) {
  StartTankLevel();
  Board();
  Advance(2.5);  // the first wave arrives 2 s after play begins
  // Stops the test here when no robot has arrived, since the next line takes the first one.
  ASSERT_FALSE(LiveRobots().empty());
  GameObject* enemy = LiveRobots()[0];
  Ok("set " + enemy->Path() + " EnemyRobotShooter isTarget true");
  // With its agent off the robot stays where it is, so the tank placed from its position keeps it
  // in the line of fire.
  Ok("enable " + enemy->Path() + " NavMeshAgent off");
  // A fixed health makes the kill within the 1.5 s burst independent of the level's own figure.
  Ok("set " + enemy->Path() + " EnemyFireGroundedRobot enemyHealth 100");
  // The tank 22 m from the robot, facing it (yaw -90 looks down -x).
  Vec3 at = enemy->transform().position() + Vec3{22, 0, 0};
  Ok("place " + kTank + " " + std::to_string(at.x) + " 0 " + std::to_string(at.z) + " -90");
  Ok("step 2");

  EXPECT_EQ(Shots(kTank + "/GunA"), 0);
  Ok("input button FireMachineGuns down");
  Ok("step 1");
  EXPECT_EQ(Shots(kTank + "/GunA"), 1);
  EXPECT_EQ(Shots(kTank + "/GunB"), 1);
  // The dead robot may be destroyed during the burst. The Ref then gives null, which counts as a
  // kill below, while the plain pointer must not be used any more.
  Ref<GameObject> held = enemy;
  Advance(1.5);
  Ok("input button FireMachineGuns up");
  EXPECT_TRUE(!held.get() || held->GetComponent<EnemyFireGroundedRobot>()->dead) << "the guns kill it";
  // The whole score is compared, so the kill has to pay exactly once.
  EXPECT_EQ(Get("/GamePlayResults", "UIManager", "currentPoints"), 500);

  EXPECT_EQ(Shots(kTank + "/Rockets"), 0);
  Ok("press /HUD/TankCanvas/Rocket");
  // The count is read with no step in between, so the press itself must fire the rocket.
  EXPECT_EQ(Shots(kTank + "/Rockets"), 1);
  Ok("press /HUD/TankCanvas/Rocket");
  EXPECT_EQ(Shots(kTank + "/Rockets"), 1) << "one rocket a second";
  // A little over the one second between rockets, so that the key is not refused as the second
  // press was.
  Advance(1.1);
  Ok("input key R down");  // the button's key
  Ok("step 1");
  Ok("input key R up");
  EXPECT_EQ(Shots(kTank + "/Rockets"), 2);
  EXPECT_EQ(Errors(), 0) << ErrorText();
}

TEST_F(ShippedTank, AHeavyMissileThatClipsTheRobotsHeadCostsATenthAndOneInTheBodyThreeAndAHalf) {
  Play(0, 0);
  Ok("call /GameManager GameManager HideInfoPanel");
  Ok("place " + kRobot + " 0 0 -30 0");
  Ok("step 5");
  // The missile is taken from the Brute's own shooter, so the test flies the one that enemy uses
  // in the game.
  GameObject* missile = engine().FindPath("/EnemyKinds/Brute")->GetComponent<EnemyRobotShooter>()->bulletParticle.get();
  ASSERT_NE(missile, nullptr);
  struct Case {
    float height, cost;
  };
  // Above the body's top (4 m) only the head is in the way; at the chest only the body.
  for (Case c : {Case{4.3f, 0.1f}, Case{2.0f, 3.5f}}) {
    SCOPED_TRACE(c.height);
    // Read again for each case, so the second cost does not include the first.
    float health = gm().playerHealth;
    Vec3 robot = engine().Find(kRobot)->transform().position();
    // The missile starts 6 m in front of the robot, which faces +z, and flies back along -z at the
    // height of the case.
    engine().Instantiate(missile, robot + Vec3{0, c.height, 6}, Quat::LookRotation(Vec3{0, 0, -1}));
    Advance(1);
    EXPECT_NEAR(health - gm().playerHealth, c.cost, 1e-4);
  }
}

TEST_F(ShippedTank, AKilledDroidLeavesItsCamelWhichBoltsFromTheRobotAndIsGoneLater) {
  Play(2, 0);
  Ok("call /GameManager GameManager HideInfoPanel");
  Ok("place " + kRobot + " 0 0 -30 0");
  Ok("step 2");
  GameObject* kind = engine().FindPath("/EnemyKinds/Droid");
  // Six metres to the side of the robot, near enough for the camel to have something to run from.
  GameObject* droid = engine().Instantiate(kind, Vec3{6, 0, -30}, Quat::Identity());
  droid->SetActive(true);
  Ok("step 2");
  droid->GetComponent<EnemyRobotShooter>()->isTarget = true;
  // Far more than the droid's health, so a single call kills it.
  droid->GetComponent<EnemyFireGroundedRobot>()->ReduceEnemyHealth(100000);
  Ok("step 2");
  std::vector<Pedestrian*> camels;
  for (Pedestrian* p : engine().FindObjectsOfType<Pedestrian>())
    if (p->gameObject()->name == "Camel") camels.push_back(p);
  ASSERT_EQ(camels.size(), 1u);
  // The camel is destroyed before the test ends, and the Ref can tell. The raw pointer in camels
  // is used only while the Ref is known to be set.
  Ref<GameObject> camel = camels[0]->gameObject();
  Vec3 left = camel->transform().position();
  EXPECT_LT(Distance(left, Vec3{6, 0, -30}), 0.5f) << "it stands where the droid fell";
  Advance(3);
  ASSERT_TRUE(camel.get());
  EXPECT_TRUE(camels[0]->scattering());
  Vec3 robot = engine().Find(kRobot)->transform().position();
  EXPECT_GT(Distance(camel->transform().position(), robot), Distance(left, robot) + 5) << "it runs off";
  // With the 3 s already run this makes 31 s, just past the camel's 30.
  Advance(28);
  EXPECT_FALSE(camel.get()) << "gone 30 s after it appeared";
}

TEST_F(ShippedTank, TheRampByTheHarbourCarriesTheRobotUpItsSlope) {
  Play(0, 0);
  Ok("call /GameManager GameManager HideInfoPanel");
  // Halfway up the wedge (14 m long, 2.5 m high at its far end).
  Ok("place " + kRobot + " -97 3 51 0");
  Advance(1.5);
  // Half of 2.5 m is 1.25. The robot was placed at y = 3 and has to drop about 1.75 m and land on
  // the slope. Without a solid ramp it would end near the ground.
  EXPECT_NEAR(Pos(kRobot).y, 1.25f, 0.3f);
}

}  // namespace
