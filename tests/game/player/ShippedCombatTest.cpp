// The robot's fists and stomp, boarding and pickups in the shipped gameplay scene, driven
// through the console as a tester would: place the robot, press its buttons, advance time.
#include <cmath>

#include "game/player/PickUpVehicles.h"
#include "platform/weapons/Weapon.h"
#include "platform/weapons/WeaponLauncher.h"
#include "tests/game/enemies/ShippedScene.h"

using namespace ish;
using namespace ish::test;

namespace {

// Fights, boarding and pickups are checked by their outcome: health lost, objects shown or hidden,
// shots counted and the form being played. The usual path is to set an enemy's health high enough
// to survive, arrange the distances, press a button or key, advance past the moment the blow
// lands, and read the health again. Notice and Hold keep distance the only variable, since a robot
// that has noticed the player would otherwise walk out of position. A second fixture loads a later
// level for the war vehicle.
const std::string kRobot = "/PlayerForms/TrainRobot";

class ShippedCombat : public ShippedScene {
 protected:
  void SetUp() override {
    Play(0, 0);
    Ok("call /GameManager GameManager HideInfoPanel");
    Advance(2.5);
    // A fatal failure here keeps the test body from running, so tests may index the first robots
    // without checking the list.
    ASSERT_EQ(LiveRobots().size(), 4u);
  }
  float Health(GameObject* r) { return r->GetComponent<EnemyFireGroundedRobot>()->enemyHealth; }
  // Stands the robot `distance` from an enemy along x, facing it, and lets the enemy notice it.
  void FaceFrom(GameObject* enemy, float distance) {
    Vec3 at = enemy->transform().position() + Vec3{distance, 0, 0};
    // The robot goes on the enemy's +x side and yaw -90 looks down -x. For an enemy at x = 5 and a
    // distance of 12 it stands at x = 17.
    Ok("place " + kRobot + " " + std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.z) +
       " -90");
    Ok("step 3");
  }
  void Place(const std::string& path, Vec3 at) {
    Ok("place " + path + " " + std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.z));
  }
  // Reads the state in the hierarchy, so an object switched on under a hidden parent counts as not
  // shown.
  bool Shown(const std::string& path) { return Ok("obj " + path).value("activeInHierarchy", false); }
  // Puts `form` `distance` from `enemy` along x, facing it (yaw -90 looks down -x).
  void FormFacing(const std::string& form, GameObject* enemy, float distance) {
    Vec3 at = enemy->transform().position() + Vec3{distance, 0, 0};
    Ok("place " + form + " " + std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.z) + " -90");
  }
  void Notice(GameObject* enemy) { Ok("set " + enemy->Path() + " EnemyRobotShooter isTarget true"); }
  // Noticing robots give chase; a robot held stays where the test put it.
  void Hold(GameObject* enemy) { Ok("enable " + enemy->Path() + " NavMeshAgent off"); }
  // Returns -1 when the object, its launcher or its first weapon is missing, so a wrong path
  // cannot pass for a gun that has fired 0 shots.
  int Shots(const std::string& launcher) {
    GameObject* g = engine().Find(launcher);
    WeaponLauncher* l = g ? g->GetComponent<WeaponLauncher>() : nullptr;
    Weapon* w = l && !l->weapons.empty() ? l->weapons[0].get() : nullptr;
    return w ? w->ShotsFired() : -1;
  }
};

TEST_F(ShippedCombat, TheStompButtonHitsNoticedRobotsWithinThirtyAndNoneBeyond) {
  std::vector<GameObject*> robots = LiveRobots();
  GameObject* near = robots[0];
  GameObject* far = robots[1];
  for (GameObject* r : {near, far}) Ok("set " + r->Path() + " EnemyFireGroundedRobot enemyHealth 5000");
  FaceFrom(near, 12);
  ASSERT_TRUE(near->GetComponent<EnemyRobotShooter>()->isTarget);
  // The far one has noticed too, so only the distance spares it.
  Notice(far);
  Hold(far);
  // Taken after FaceFrom has moved the robot, because the stomp's reach is measured from where it
  // now stands: 12 to the near enemy, 33 to the far one.
  Vec3 me = gm().robotPlayer->transform().position();
  Place(far->Path(), me + Vec3{0, 0, 33});
  Ok("step 1");

  Ok("press /HUD/PlayerCanvas/Stomp");
  EXPECT_FALSE(Ok("get /HUD/PlayerCanvas/Stomp Button interactable")["value"].get<bool>()) << "buttons lock";
  Advance(1.0);  // the stomp clip lands at 0.8 s
  // One stomp takes 1000, so starting from 5000 leaves the robot alive to be read.
  EXPECT_FLOAT_EQ(Health(near), 4000);
  EXPECT_FLOAT_EQ(Health(far), 5000);
  EXPECT_TRUE(Shown(kRobot + "/StompImpact"));
  Advance(1.5);
  EXPECT_FALSE(Shown(kRobot + "/StompImpact"));
  EXPECT_TRUE(Ok("get /HUD/PlayerCanvas/Stomp Button interactable")["value"].get<bool>());
  EXPECT_EQ(Errors(), 0) << ErrorText();
}

TEST_F(ShippedCombat, APunchOnARobotInFrontTakes250AndAStompKillsAWeakOne) {
  GameObject* grunt = LiveRobots()[0];
  Ok("set " + grunt->Path() + " EnemyFireGroundedRobot enemyHealth 1000");
  FaceFrom(grunt, 3);
  Ok("press /HUD/PlayerCanvas/Punch");
  Advance(0.7);
  EXPECT_FLOAT_EQ(Health(grunt), 750);
  EXPECT_FALSE(Shown(kRobot + "/StrikeVolume")) << "the fist is only out during the swing";

  Ok("set " + grunt->Path() + " EnemyFireGroundedRobot enemyHealth 100");
  Ok("press /HUD/PlayerCanvas/Stomp");
  // The Ref reads as null once the object is gone, where the raw pointer could not be asked.
  Ref<GameObject> held = grunt;  // a killed robot is removed
  Advance(1.0);
  // Accepts either stage of dying: already removed, or still present and marked dead.
  EXPECT_TRUE(!held.get() || held->GetComponent<EnemyFireGroundedRobot>()->dead);
  EXPECT_EQ(Get("/GamePlayResults", "UIManager", "currentPoints"), 500);
}

TEST_F(ShippedCombat, EverySpecialMoveShowsItsEffect) {
  struct Move {
    const char* button;
    const char* effect;
    double at;
  };
  // Each effect is looked at a moment after its button, then the move is left to finish.
  for (const Move& m : {Move{"Spin", "SpinParticles", 0.5}, Move{"Tornado", "Tornado", 1.2},
                        Move{"Combo", "ComboPunches", 1.0}, Move{"Ball", "Ball", 1.5}}) {
    SCOPED_TRACE(m.button);
    EXPECT_FALSE(Shown(kRobot + "/" + m.effect));
    Ok(std::string("press /HUD/PlayerCanvas/") + m.button);
    Advance(m.at);
    EXPECT_TRUE(Shown(kRobot + "/" + m.effect));
    // Long enough for the slowest move to end, so the next button is pressed with the controls
    // back and no earlier effect still showing.
    Advance(7.5);
    EXPECT_FALSE(Shown(kRobot + "/" + m.effect)) << "an effect does not stay on for good";
  }
  EXPECT_TRUE(Shown("/HUD/PlayerCanvas")) << "the ball attack gives the controls back";
  EXPECT_EQ(Errors(), 0) << ErrorText();
}

TEST_F(ShippedCombat, WalkingToTheBikeOffersEnterAndExitLeavesTheRobotAtItsMarker) {
  EXPECT_FALSE(Shown("/HUD/EnterButton"));
  Place(kRobot, {20, 0, 11});
  Ok("step 2");
  ASSERT_TRUE(Shown("/HUD/EnterButton"));
  // Released after two frames so that one press boards the bike without also working the exit
  // button that appears in its place.
  Ok("input key E down");  // the enter button's key; the exit button shares it
  Ok("step 2");
  Ok("input key E up");
  EXPECT_EQ(gm().activePlayer.get(), gm().bikeplayer.get());
  EXPECT_TRUE(Shown("/PlayerForms/Bike"));
  EXPECT_FALSE(Shown(kRobot));
  EXPECT_FALSE(Shown("/PickupVehicles/ParkedBike"));
  EXPECT_FALSE(Shown("/HUD/PlayerCanvas/TransformButtons/VehicleBtn"));
  EXPECT_TRUE(Shown("/HUD/ExitButton"));

  // Moved away from the parking place first, so the checks below can tell whether the parked bike
  // turns up where the ridden one was left.
  Place("/PlayerForms/Bike", {0, 0, -40});
  Ok("press /HUD/ExitButton");
  Ok("step 1");
  EXPECT_EQ(gm().activePlayer.get(), gm().robotPlayer.get());
  Json parked = Ok("obj /PickupVehicles/ParkedBike");
  EXPECT_NEAR(parked["position"][2].get<float>(), -40, 1e-3);
  EXPECT_NEAR(parked["position"][1].get<float>(), 0.2, 1e-3);
  // The marker is a child of the parked bike and has moved with it, so it is read only after the
  // exit.
  Json marker = Ok("obj /PickupVehicles/ParkedBike/Model/ExitPoint");
  Json robot = Ok("obj " + kRobot);
  for (int i = 0; i < 3; ++i)  // the robot's body has had a frame to settle
    EXPECT_NEAR(robot["position"][i].get<float>(), marker["position"][i].get<float>(), 0.05) << i;
  EXPECT_FALSE(Shown("/HUD/ExitButton"));
  EXPECT_EQ(Errors(), 0) << ErrorText();
}

TEST_F(ShippedCombat, ALockedWolfShowsItsMessageUntilTheRobotWalksOff) {
  Place(kRobot, {10, 0, -19});
  Ok("step 2");
  EXPECT_FALSE(Shown("/HUD/EnterButton"));
  ASSERT_TRUE(Shown("/HUD/PickupInfo"));
  EXPECT_EQ(Get("/HUD/PickupInfo/Text", "Text", "text"), "The wolf answers your call from level 4.");
  // Calls the boarding method directly, so the lock is shown to hold even without the hidden
  // button.
  Ok("call /PickUpVehicles PickUpVehicles SelectVehicle");
  EXPECT_FALSE(Shown("/PlayerForms/Wolf"));
  Place(kRobot, {0, 0, 0});
  Ok("step 2");
  EXPECT_FALSE(Shown("/HUD/PickupInfo"));
}

TEST_F(ShippedCombat, ACoinPickupPaysFiftyAndIsBackTenSecondsLater) {
  int before = Ok("pref totalGolds")["value"];
  Json coin = Ok("obj /Pickups/Coins0");
  Place(kRobot, {coin["position"][0].get<float>(), 0, coin["position"][2].get<float>()});
  Ok("step 2");
  EXPECT_EQ(Ok("pref totalGolds")["value"].get<int>(), before + 50);
  EXPECT_FALSE(Shown("/Pickups/Coins0"));
  // Walks off so that the coin is not collected again the moment it returns.
  Place(kRobot, {0, 0, 0});
  // The two checks bracket the ten seconds: still gone just after 9.9 s, back just after 10.1 s.
  Advance(9.9);
  EXPECT_FALSE(Shown("/Pickups/Coins0"));
  Advance(0.2);
  EXPECT_TRUE(Shown("/Pickups/Coins0"));
}

TEST_F(ShippedCombat, TheAnimalFormsStompTakesAThousandWithinFifteenAtOnePointTwoSeconds) {
  std::vector<GameObject*> robots = LiveRobots();
  GameObject* near = robots[0];
  GameObject* far = robots[1];
  for (GameObject* r : {near, far}) {
    Ok("set " + r->Path() + " EnemyFireGroundedRobot enemyHealth 5000");
    Notice(r);
    Hold(r);
  }
  Ok("call /GameManager GameManager Transformation 4");
  Advance(1.6);
  ASSERT_EQ(player()->name, "Elephant");
  FormFacing("/PlayerForms/Elephant", near, 10);
  // Placed from the elephant's new position, 17 away and so just past the reach of 15, while the
  // near robot stands at 10.
  Place(far->Path(), player()->transform().position() + Vec3{0, 0, 17});
  Ok("step 1");
  Ok("press /HUD/ElephantCanvas/Attack2");
  Advance(1.1);
  EXPECT_FLOAT_EQ(Health(near), 5000) << "not before the foot comes down";
  // Total time is now 1.25 s, just past the 1.2 s at which the foot lands.
  Advance(0.15);
  EXPECT_FLOAT_EQ(Health(near), 4000);
  EXPECT_FLOAT_EQ(Health(far), 5000);
  EXPECT_TRUE(Shown("/PlayerForms/Elephant/DustRing"));
  EXPECT_EQ(Errors(), 0) << ErrorText();
}

TEST_F(ShippedCombat, HoldingFireShootsBothGunsInOneFrameAndTheRocketButtonOneRocket) {
  const std::string guns = kRobot + "/Guns/";
  Ok("step 1");
  EXPECT_EQ(Shots(guns + "GunA"), 0);
  Ok("input button FireMachineGuns down");
  Ok("step 1");
  EXPECT_EQ(Shots(guns + "GunA"), 1);
  EXPECT_EQ(Shots(guns + "GunB"), 1);
  Advance(1);
  Ok("input button FireMachineGuns up");
  EXPECT_GT(Shots(guns + "GunA"), 5) << "they keep firing while held";
  EXPECT_EQ(Shots(guns + "Rockets"), 0);
  Ok("press /HUD/PlayerCanvas/Rocket");
  // No frame is stepped after the press, so the rocket must leave while the press itself is
  // handled.
  EXPECT_EQ(Shots(guns + "Rockets"), 1);
  EXPECT_EQ(Errors(), 0) << ErrorText();
}

TEST_F(ShippedCombat, MachineGunShotsHurtANoticingRobotInFront) {
  GameObject* grunt = LiveRobots()[0];
  Ok("set " + grunt->Path() + " EnemyFireGroundedRobot enemyHealth 5000");
  Notice(grunt);
  Hold(grunt);
  FaceFrom(grunt, 15);
  Ok("input button FireMachineGuns down");
  Advance(1);
  Ok("input button FireMachineGuns up");
  Advance(0.5);  // the last shots arrive
  float lost = 5000 - Health(grunt);
  EXPECT_GT(lost, 0);
  int shots = Shots(kRobot + "/Guns/GunA") + Shots(kRobot + "/Guns/GunB");
  // A bullet takes at most 20, so 10 shots between the two guns may cost no more than 200. Misses
  // make the loss smaller, and only double counting could exceed it.
  EXPECT_LE(lost, 20.0f * shots) << "no shot counts twice";
  EXPECT_EQ(Errors(), 0) << ErrorText();
}

TEST_F(ShippedCombat, TheCarRammingANoticingRobotTakes150) {
  GameObject* grunt = LiveRobots()[0];
  Ok("set " + grunt->Path() + " EnemyFireGroundedRobot enemyHealth 5000");
  Notice(grunt);
  Hold(grunt);
  Ok("call /GameManager GameManager Transformation 0");
  Advance(1.6);
  ASSERT_EQ(player()->name, "Car");
  // Starts 14 away to give the car room to pick up speed.
  FormFacing("/PlayerForms/Car", grunt, 14);
  Ok("input button Gas down");
  float before = Health(grunt);
  // Checks every 5 frames for at most 200, about 3.3 s, and stops at the first loss so that a
  // later second hit is not added to the 150.
  for (int i = 0; i < 40 && Health(grunt) == before; ++i) Ok("step 5");
  Ok("input button Gas up");
  EXPECT_FLOAT_EQ(Health(grunt), before - 150);
}

TEST_F(ShippedCombat, MarkersAtTheParkedFormsWakeWhileTheRobotIsNear) {
  struct Case {
    Vec3 at;
    std::string path, component;
  };
  const Case cases[] = {
      {{-30, 0, -12}, "/PickupVehicles/ParkedDragon/Lair", "AudioSource"},
      {{30, 0, -12}, "/PickupVehicles/ParkedHorse/Stable", "AudioSource"},
      {{0, 0, 46}, "/PickupVehicles/ParkedJet/Runway/Lights", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto awake = [&] {
      // The lights have no component named, so the object's own active state is what counts; for
      // the others the object stays and its AudioSource is switched.
      if (c.component.empty()) return Shown(c.path);
      Json o = Ok("obj " + c.path);
      // The components and enabled arrays run in parallel, so the index found in one is used in
      // the other.
      for (size_t i = 0; i < o["components"].size(); ++i)
        if (o["components"][i] == c.component) return o["enabled"][i].get<bool>();
      return false;
    };
    EXPECT_FALSE(awake());
    Place(kRobot, c.at);
    Ok("step 2");
    EXPECT_TRUE(awake());
    Place(kRobot, {0, 0, 0});
    Ok("step 2");
    EXPECT_FALSE(awake());
  }
}

TEST_F(ShippedCombat, PauseTakesTheRocketsHomingAwayAndResumeGivesItBack) {
  const std::string rockets = kRobot + "/Guns/Rockets";
  EXPECT_TRUE(Get(rockets, "WeaponLauncher", "homing").get<bool>());
  Ok("call /GamePlayResults UIManager Pause");
  EXPECT_FALSE(Get(rockets, "WeaponLauncher", "homing").get<bool>());
  Ok("call /GamePlayResults UIManager Resume");
  EXPECT_TRUE(Get(rockets, "WeaponLauncher", "homing").get<bool>());
}

TEST_F(ShippedCombat, KeysStandInForTheFightButtonsOncePerPress) {
  GameObject* grunt = LiveRobots()[0];
  Ok("set " + grunt->Path() + " EnemyFireGroundedRobot enemyHealth 5000");
  Notice(grunt);
  Hold(grunt);
  FaceFrom(grunt, 3);
  Ok("input key J down");  // punch
  Advance(0.7);
  // A punch takes 250. If holding J repeated the press, more than one would have been taken by
  // now.
  EXPECT_FLOAT_EQ(Health(grunt), 4750) << "a held key is one press";
  Ok("input key J up");
  Ok("input key K down");  // stomp
  Ok("step 1");
  Ok("input key K up");
  Ok("input key K down");  // again at once: the power buttons are locked
  Ok("step 1");
  Ok("input key K up");
  Advance(1.2);
  // From 4750 a single stomp leaves 3750; had the second press counted too, it would be 2750. The
  // 1.2 s wait is long enough for both to have landed.
  EXPECT_FLOAT_EQ(Health(grunt), 3750);
}

TEST_F(ShippedCombat, PunchesAndStompsOnCarsTakeWhatEachKindOfCarFeels) {
  struct Case {
    std::string path, component, field;
    float afterPunch, afterStomp;
  };
  // An enemy car feels the fist but not the stomp; a traffic car feels both.
  const Case cases[] = {
      {"/EnemyCars/EnemyCar1", "CarDamageAi", "health", 4800, 4800},
      {"/TrafficCar", "DamageManager", "HP", 4900, 3900},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Ok("active " + c.path + " on");
    // The cars carry different drivers, so a driver is switched off only if the component list
    // names it. With it off, the car keeps the distance set below.
    for (const char* driver : {"NavMeshAgent", "EnemyCarAI"})
      if (Ok("obj " + c.path)["components"].dump().find(driver) != std::string::npos)
        Ok("enable " + c.path + " " + driver + " off");
    Ok("set " + c.path + " " + c.component + " " + c.field + " 5000");
    GameObject* car = engine().FindPath(c.path);
    ASSERT_NE(car, nullptr);
    FaceFrom(car, 3.6f);
    auto value = [&] { return Get(c.path, c.component, c.field).get<float>(); };
    Ok("press /HUD/PlayerCanvas/Punch");
    Advance(0.7);
    EXPECT_FLOAT_EQ(value(), c.afterPunch);
    Ok("press /HUD/PlayerCanvas/Stomp");
    // The wait also lets the next case's punch find its button unlocked.
    Advance(2.1);  // the stomp lands and the buttons come back
    EXPECT_FLOAT_EQ(value(), c.afterStomp);
  }
  EXPECT_EQ(Errors(), 0) << ErrorText();
}

// A later level, where war vehicles and a gun tower hold the streets.
class ShippedWarLevel : public ShippedScene {
 protected:
  void SetUp() override {
    // Level numbers count from 0 here, so 10 brings out the objects under Level11.
    Play(0, 10);
    Ok("step 2");
  }
};

TEST_F(ShippedWarLevel, RocketsTurnAWarVehicleIntoItsWreck) {
  GameObject* live = engine().FindPath("/Levels/Level11/WarVehicle");
  ASSERT_TRUE(live && live->activeInHierarchy()) << "the level's own war vehicle is out";
  // The vehicle is destroyed during the loop, so it is followed through a Ref that goes null.
  Ref<GameObject> tank = live;
  Vec3 at = tank->transform().position() + Vec3{25, 0, 0};
  Ok("place " + kRobot + " " + std::to_string(at.x) + " 0 " + std::to_string(at.z) + " -90");
  Ok("step 2");
  // Fires up to eight rockets, with 0.7 s for each to arrive, and stops as soon as the vehicle is
  // gone.
  for (int i = 0; i < 8 && tank.get(); ++i) {
    Ok("call " + kRobot + " RobotGuns FireRocketLauncher");
    Advance(0.7);
  }
  EXPECT_FALSE(tank.get()) << "a dead war vehicle is removed at once";
  // Exactly one wreck: rockets that land together must not leave two.
  EXPECT_EQ(engine().FindAllNamed("WarVehicleWreck").size(), 1u);
  EXPECT_EQ(Errors(), 0) << ErrorText();
}

}  // namespace
