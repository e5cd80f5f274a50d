// Enemy robots in the shipped classic level 1: they wait, notice, chase, shoot, die and are
// replaced, and the level is won or lost through them.
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ShippedScene.h"

using namespace ish;
using namespace ish::test;

namespace {

class ClassicLevel1 : public ShippedScene {
 protected:
  // Level 1 opens with its objective box; closing it brings the first wave 2 s later.
  void SetUp() override {
    Play(0, 0);
    Ok("call /GameManager GameManager HideInfoPanel");
    Advance(2.5);
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on four
    // robots being out.
    ASSERT_EQ(LiveRobots().size(), 4u);
  }
  // Gives the first live robot of that kind, or null if there is none, so callers assert on it
  // before use.
  GameObject* Grunt() {
    for (GameObject* r : LiveRobots())
      if (r->name == "Grunt") return r;
    return nullptr;
  }
  int Count(const std::string& name) {
    int n = 0;
    for (GameObject* g : engine().FindAllNamed(name)) n += g->activeInHierarchy() ? 1 : 0;  // in play, pooled or not
    return n;
  }
};

TEST_F(ClassicLevel1, RobotsWaitThenOneChasesStopsInRangeAndEachHitCostsTheMissilesDamage) {
  std::vector<Vec3> start;
  // Positions are matched to robots by index later, which relies on LiveRobots listing the same
  // robots in the same order while none dies.
  for (GameObject* r : LiveRobots()) start.push_back(r->transform().position());
  Advance(8);
  std::vector<GameObject*> robots = LiveRobots();
  for (size_t i = 0; i < robots.size(); ++i)
    EXPECT_LT(Distance(robots[i]->transform().position(), start[i]), 0.01f) << robots[i]->name << " moved unprovoked";
  EXPECT_FLOAT_EQ(gm().playerHealth, 100);

  GameObject* grunt = Grunt();  // the first robot of a level is always the first kind
  ASSERT_NE(grunt, nullptr);
  auto* shooter = grunt->GetComponent<EnemyRobotShooter>();
  // Coming within 19 m is what makes the robot notice the player; the 8 s before showed that it
  // does not move until then.
  StandNear(grunt, 19);
  Ok("step 3");
  EXPECT_TRUE(shooter->isTarget);
  Advance(1.05);
  EXPECT_FLOAT_EQ(grunt->GetComponent<NavMeshAgent>()->speed, 10);
  EXPECT_LT(Distance(grunt->transform().position(), player()->transform().position()), 19);

  Advance(4);
  float d = Distance(grunt->transform().position(), player()->transform().position());
  // The robot halts inside its own firing distance, so the limit is read from the component
  // instead of being repeated here.
  EXPECT_LT(d, shooter->distancevalue);
  EXPECT_GT(d, 5) << "stops at range, not on top of the player";
  EXPECT_TRUE(grunt->GetComponent<NavMeshAgent>()->isStopped);

  Advance(12);
  float lost = 100 - gm().playerHealth;
  EXPECT_GT(lost, 0) << "the robot's shots reach a player who stands still";
  // Dividing by the damage of one shot must give a whole number: a loss of 4.5 is 3 hits, while a
  // loss of 4 would give 2.67 and fail.
  float hits = lost / 1.5f;
  EXPECT_NEAR(hits, std::round(hits), 1e-3) << "every hit takes exactly the bullet's 1.5";
  EXPECT_EQ(Errors(), 0) << ErrorText();
}

TEST_F(ClassicLevel1, AKillPaysOnceEvenWithTwoLethalHitsAndARobotTakesItsPlace) {
  GameObject* grunt = Grunt();
  ASSERT_NE(grunt, nullptr);
  std::string path = grunt->Path();
  // Sent before the robot has noticed the player, so even 1000 points must leave it alive.
  Ok("call " + path + " EnemyFireGroundedRobot ReduceEnemyHealth 1000");
  EXPECT_TRUE(grunt->GetComponent<EnemyFireGroundedRobot>()->enemyHealth > 0) << "unnoticed robots take no damage";

  StandNear(grunt, 19);
  Ok("step 3");
  // Read before the kill, to compare once the replacement has arrived.
  int num = Get("/GameManager", "GameManager", "num");
  // Both calls come before the next step, so the second hit lands on a robot that is already dead
  // but still present. Each one makes a blast, yet the 500 is paid a single time.
  Ok("call " + path + " EnemyFireGroundedRobot ReduceEnemyHealth 100");
  Ok("call " + path + " EnemyFireGroundedRobot ReduceEnemyHealth 100");
  EXPECT_EQ(Count("EnemyBlast"), 2);
  EXPECT_EQ(Ok("pref totalGolds")["value"], 500);
  EXPECT_EQ(Get("/GamePlayResults", "UIManager", "currentPoints"), 500);
  Ok("step 1");
  EXPECT_EQ(LiveRobots().size(), 4u) << "a replacement stands in for the dead robot";
  // The count ends where it began, since the replacement makes up for the dead robot.
  EXPECT_EQ(Get("/GameManager", "GameManager", "num"), num);
  EXPECT_EQ(Errors(), 0) << ErrorText();
}

}  // namespace

namespace {

TEST_F(ClassicLevel1, ThreeKillsWinTheLevelThroughTheVictorySequence) {
  for (int kill = 0; kill < 3; ++kill) {
    // Fetched afresh on each pass, because the robot from the previous pass is dead and its
    // pointer must not be reused.
    GameObject* robot = LiveRobots()[0];
    StandNear(robot, 19);
    Ok("step 3");
    // An unnoticed robot ignores damage, so without this the kill below could silently do nothing.
    ASSERT_TRUE(robot->GetComponent<EnemyRobotShooter>()->isTarget);
    Ok("call " + robot->Path() + " EnemyFireGroundedRobot ReduceEnemyHealth 2000");
    Ok("step 1");
  }
  // Three kills at 500 each.
  EXPECT_EQ(Get("/GamePlayResults", "UIManager", "currentPoints"), 1500);
  EXPECT_TRUE(ResultShown("levelcompletehurdle"));
  EXPECT_FALSE(ResultShown("victoryImg"));
  // The win unfolds in stages: the completion notice at once, the victory image about a second
  // later, and the win dialogue by 6.1 s in total.
  Advance(1.1);
  EXPECT_TRUE(ResultShown("victoryImg"));
  EXPECT_FALSE(ResultShown("WinDialouge"));
  Advance(5);
  EXPECT_TRUE(ResultShown("WinDialouge"));
  EXPECT_FALSE(ResultShown("LoseDialouge"));
  EXPECT_EQ(Ok("pref totalGolds")["value"], 1500);
}

TEST_F(ClassicLevel1, BeingShotDownOpensTheLoseScreen) {
  // Low enough for three hits of 1.5 to bring the player down, since 4.5 exceeds 4.
  Ok("set /GameManager GameManager playerHealth 4");
  GameObject* grunt = Grunt();
  ASSERT_NE(grunt, nullptr);
  StandNear(grunt, 12);
  bool down = false;
  // Polls once per second of game time and gives up after 30, so shots that miss delay the result
  // without hanging the test.
  for (int s = 0; s < 30 && !down; ++s) {
    Advance(1);
    down = gm().playerHealth <= 0;
  }
  ASSERT_TRUE(down) << "health " << gm().playerHealth;
  EXPECT_TRUE(gm().gameOver);
  // The level is already over here, but its screen follows after a delay.
  EXPECT_FALSE(ResultShown("LoseDialouge"));
  Ok("step 160");  // 2.5 s; the lose screen stops the clock, so frames rather than game time
  EXPECT_TRUE(ResultShown("LoseDialouge"));
  EXPECT_FALSE(ResultShown("WinDialouge"));
}

}  // namespace

namespace {

// Bars are panels in the city over each enemy, not overlays across the player's screen.
TEST_F(ClassicLevel1, HealthBarsArePanelsOverTheEnemiesThatTheirFillStaysWithin) {
  std::vector<GameObject*> enemies = LiveRobots();
  Ok("call /GameManager GameManager SpawnEnemyCarAi");
  Ok("step 1");
  enemies = LiveRobots();  // with a flyer
  // FindAllNamed also returns inactive objects, so the car's bar can be checked although classic
  // levels keep their enemy cars hidden.
  enemies.push_back(engine().FindAllNamed("EnemyCar1").front());
  for (GameObject* e : enemies) {
    SCOPED_TRACE(e->name);
    GameObject* bar = e->transform().Find("HealthBar") ? e->transform().Find("HealthBar")->gameObject() : nullptr;
    ASSERT_NE(bar, nullptr);
    auto* canvas = bar->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode, CanvasRenderMode::WorldSpace);
    // On a world-space canvas this size is in world units, which is why it can be limited in
    // metres.
    Vec2 size = bar->GetComponent<RectTransform>()->sizeDelta;
    EXPECT_LT(size.x, 5) << "metres across";
    EXPECT_GT(bar->transform().position().y, e->transform().position().y + 2) << "above the enemy";
    for (const char* part : {"Back", "Fill"}) {
      // Lays the part out against the panel's own size; equal width and height mean that a full
      // bar covers the panel and does not stick out.
      UiRect r = bar->transform().Find(part)->gameObject()->GetComponent<RectTransform>()->CanvasRect(size);
      EXPECT_NEAR(r.size.x, size.x, 1e-4) << part;
      EXPECT_NEAR(r.size.y, size.y, 1e-4) << part;
    }
  }
}

}  // namespace

namespace {

TEST_F(ClassicLevel1, ALongFightReusesTheSameShotsFromThePool) {
  GameObject* grunt = Grunt();
  ASSERT_NE(grunt, nullptr);
  GameObject* shot = grunt->GetComponent<EnemyRobotShooter>()->bulletParticle.get();
  ASSERT_NE(shot, nullptr);
  // Counts inactive copies as well, so this is the whole stock that exists before the robot opens
  // fire.
  size_t made = engine().FindAllNamed(shot->name).size();
  Ok("set /GameManager GameManager playerHealth 100000");  // outlives the fight
  StandNear(grunt, 12);
  // The first tracks the largest number of shot objects in existence, flying or idle. The second
  // adds up the flying ones over all samples, so it only tells whether any were seen.
  size_t most = 0, inFlight = 0;
  for (int i = 0; i < 160; ++i) {
    // Samples every 15 frames, 2400 frames in all, long enough for shots to be fired, returned and
    // used again.
    Ok("step 15");
    std::vector<GameObject*> all = engine().FindAllNamed(shot->name);
    most = std::max(most, all.size());
    for (GameObject* g : all) inFlight += g->activeInHierarchy() ? 1 : 0;
  }
  EXPECT_LT(gm().playerHealth, 100000) << "it fired";
  EXPECT_GT(inFlight, 0u) << "shots were seen in the air";
  // Had a shot been created instead of taken back from the pool, the largest count would exceed
  // the starting one.
  EXPECT_EQ(most, made) << "no shot made beyond the pool's";
  EXPECT_EQ(Errors(), 0) << ErrorText();
}

}  // namespace
