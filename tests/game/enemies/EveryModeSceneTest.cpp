// Enemy robots fight in every mode of the shipped gameplay scene: the wave of each mode is made
// of that mode's kinds, and a kill pays 500 and is replaced, except in the open world, where
// it counts towards the task instead.
#include <set>

#include "ShippedScene.h"

using namespace ish;
using namespace ish::test;

namespace {

class EveryMode : public ShippedScene {
 protected:
  // Makes a robot notice the player, then kills it.
  void Kill(GameObject* robot) {
    StandNear(robot, 19);
    Ok("step 3");
    ASSERT_TRUE(robot->GetComponent<EnemyRobotShooter>()->isTarget) << robot->name;
    Ok("call " + robot->Path() + " EnemyFireGroundedRobot ReduceEnemyHealth 5000");
    Ok("step 1");
  }
  int Coins() { return Ok("pref totalGolds")["value"].get<int>(); }
  // Open-world task 1 from its call to the depot (its first stage), tapping its tips away;
  // true once the depot's robots are out.
  bool ReachDepot() {
    Play(2, 0);
    Ok("call /GameManager GameManager ShowLevel");
    Ok("call /GameManager GameManager HideInfoPanel");
    GameObject* depot = engine().Find("/OpenWorldLevels/Task1/Stage0");
    if (!depot) return false;
    for (int s = 0; s < 40 && LiveRobots().empty(); ++s) {
      Ok("step 2");
      if (engine().time().timeScale == 0) {
        Ok("press /HUD/MessagePrompt/OK");  // the task's tips wait for OK
        continue;
      }
      PutPlayer(depot->transform().position());
      Advance(0.5);
    }
    return !LiveRobots().empty();
  }
  void PutPlayer(Vec3 at) {
    Ok("place " + player()->Path() + " " + std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.z));
  }
};

TEST_F(EveryMode, EachModesWaveIsMadeOfItsKindsAndAKillPaysAndIsReplaced) {
  struct Case {
    int mode, tier;
    size_t wave;
    std::set<std::string> kinds;
  };
  const Case cases[] = {
      {0, 0, 4, {"Grunt", "Gunner", "Brute"}},
      {1, 0, 4, {"Grunt", "Gunner", "Brute"}},
      {3, 0, 4, {"Striker", "Lancer"}},
      {3, 1, 4, {"Warden", "Reaver"}},
      {3, 2, 4, {"Titan", "Overlord"}},
      {4, 0, 5, {"Grunt", "Gunner", "Brute"}},  // free mode's wave came at set-up; the box adds one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " tier " + std::to_string(c.tier));
    Ok("pref advanced " + std::to_string(c.tier));
    Play(c.mode, 0);
    Ok("pref totalGolds 0");
    Ok("call /GameManager GameManager HideInfoPanel");
    Advance(2.5);
    std::vector<GameObject*> wave = LiveRobots();
    ASSERT_EQ(wave.size(), c.wave);
    for (GameObject* r : wave) EXPECT_TRUE(c.kinds.count(r->name)) << r->name;
    EXPECT_EQ(Get("/GameManager", "GameManager", "num"), static_cast<int>(c.wave));

    Kill(wave[0]);
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(LiveRobots().size(), c.wave) << "replaced at once";
    EXPECT_EQ(Get("/GameManager", "GameManager", "num"), static_cast<int>(c.wave));
    EXPECT_EQ(Errors(), 0) << ErrorText();
  }
}

TEST_F(EveryMode, OpenWorldKillsCountTowardsTheTaskAndPayNothing) {
  ASSERT_TRUE(ReachDepot()) << "the task's markers bring enemies";
  std::vector<GameObject*> robots = LiveRobots();
  int num = Get("/GameManager", "GameManager", "num");
  int kills = Get("/GameManager", "GameManager", "robotdestroycounter");
  Kill(robots[0]);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(Get("/GameManager", "GameManager", "robotdestroycounter"), kills + 1);
  EXPECT_EQ(Get("/GameManager", "GameManager", "num"), num) << "the open world does not count down num";
  EXPECT_EQ(Errors(), 0) << ErrorText();
}

}  // namespace

namespace {

TEST_F(EveryMode, AFlyerComesWithTheDragonHoldsTheSkyAndShootsAFlyingPlayer) {
  Play(0, 0);
  Ok("call /GameManager GameManager HideInfoPanel");
  Advance(2.5);
  size_t ground = LiveRobots().size();
  Ok("call /GameManager GameManager SpawnEnemyCarAi");
  Ok("step 1");
  std::vector<GameObject*> robots = LiveRobots();
  ASSERT_EQ(robots.size(), ground + 1);
  GameObject* flyer = nullptr;
  for (GameObject* r : robots)
    if (r->name.rfind("Flyer", 0) == 0) flyer = r;
  ASSERT_NE(flyer, nullptr);
  EXPECT_GT(flyer->transform().position().y, 30) << "spawned at an aerial point";

  // A player on the ground far below is out of its range; one flying near it is shot.
  Ok("set " + player()->Path() + " Rigidbody isKinematic true");  // holds the player in the air
  Vec3 sky = flyer->transform().position() + Vec3{18, -4, 0};
  Ok("place " + player()->Path() + " " + std::to_string(sky.x) + " " + std::to_string(sky.y) + " " + std::to_string(sky.z));
  Advance(10);
  EXPECT_TRUE(flyer->GetComponent<EnemyRobotShooter>()->isTarget);
  EXPECT_LT(gm().playerHealth, 100) << "its aimed shots reach a player above or below its wings";
  EXPECT_GT(flyer->transform().position().y, 30) << "it stays in the sky";
  Kill(flyer);
  EXPECT_EQ(Coins(), 500);
  EXPECT_EQ(Errors(), 0) << ErrorText();
}

}  // namespace

namespace {

TEST_F(EveryMode, TheBoobyTrappedCarOnTheWayToTheDepotBlowsUpWhenThePlayerComesClose) {
  ASSERT_TRUE(ReachDepot());
  GameObject* car = engine().Find("/OpenWorldLevels/Task1/AbandonedCar");
  ASSERT_NE(car, nullptr);
  Vec3 at = car->transform().position();
  int coins = Coins();
  size_t wrecks = engine().FindAllNamed("TrafficCarWreck").size();
  PutPlayer(at + Vec3{6, 0, 0});
  Ok("step 3");
  EXPECT_NE(engine().Find("/OpenWorldLevels/Task1/AbandonedCar"), nullptr) << "waits for someone to come close";
  PutPlayer(at + Vec3{3, 0, 0});
  Ok("step 3");
  EXPECT_EQ(engine().Find("/OpenWorldLevels/Task1/AbandonedCar"), nullptr) << "destroyed";
  EXPECT_EQ(engine().FindAllNamed("TrafficCarWreck").size(), wrecks + 1);
  EXPECT_EQ(Coins() - coins, 50);
  EXPECT_EQ(Errors(), 0) << ErrorText();
}

}  // namespace
