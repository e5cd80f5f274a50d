// Enemy cars of the shipped tank and advanced levels: they roll in once play begins, hunt the
// player, fire on a fixed rhythm from range, and pay once when destroyed.
#include "engine/nav/NavMeshAgent.h"
#include "game/enemies/CarDamageAi.h"
#include "game/enemies/EnemyCarAI.h"
#include "game/gameplay/UIManager.h"
#include "platform/weapons/Damage.h"
#include "ShippedScene.h"

using namespace ish;
using namespace ish::test;

namespace {

class TankLevel : public ShippedScene {
 protected:
  void Begin(int mode) {
    Play(mode, 0);
    Ok("call /GameManager GameManager HideInfoPanel");
    Ok("step 2");
  }
  GameObject* Car(int n) { return engine().Find("/EnemyCars/EnemyCar" + std::to_string(n)); }
  int Live(const std::string& name) {
    int n = 0;
    for (GameObject* g : engine().FindAllNamed(name)) n += g->activeInHierarchy() ? 1 : 0;
    return n;
  }
  void PutPlayer(Vec3 at) {
    Ok("place " + player()->Path() + " " + std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.z));
  }
};

TEST_F(TankLevel, CarsAppearOnlyInTankAndAdvancedLevelsAndOnlyOncePlayBegins) {
  struct Case {
    int mode;
    bool cars;
  };
  for (Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{3, true}, Case{4, false}}) {
    Play(c.mode, 0);
    EXPECT_EQ(Live("EnemyCar1") + Live("EnemyCar2"), 0) << "mode " << c.mode << ": nothing before the box closes";
    Ok("call /GameManager GameManager HideInfoPanel");
    Ok("step 2");
    GameObject* car = engine().FindAllNamed("EnemyCar1").front();
    EXPECT_EQ(car->activeInHierarchy(), c.cars) << "mode " << c.mode;
  }
}

TEST_F(TankLevel, ACarHuntsThePlayerThenStopsAndFiresEveryTwoSecondsFromTheFirstStepInRange) {
  Begin(1);
  GameObject* car = Car(2);
  ASSERT_NE(car, nullptr);
  // Away from the robots' spawn points, so only the car's missiles reach the player.
  PutPlayer({75, 0, -100});
  float start = Distance(car->transform().position(), player()->transform().position());
  auto* ai = car->GetComponent<EnemyCarAI>();
  auto* nav = car->GetComponent<NavMeshAgent>();
  int frames = 0, engagedAt = -1;
  while (ai->CanFire && frames < 600) {
    Ok("step 1");
    ++frames;
    if (engagedAt < 0 && !nav->enabled()) engagedAt = frames;
  }
  ASSERT_LT(frames, 600) << "the car never fired";
  ASSERT_GT(engagedAt, 0) << "stopped to fire";
  // The trigger's enter stops it; its first stay step (the next physics step) fires.
  EXPECT_LE(frames - engagedAt, 2) << "fired in the first step with the player in range";
  EXPECT_EQ(Live("EnemyCarMissile"), 1);
  float d = Distance(car->transform().position(), player()->transform().position());
  EXPECT_LT(d, start);
  EXPECT_LT(d, 25) << "fires from its trigger range";

  Advance(1.9);
  EXPECT_FALSE(ai->CanFire) << "no second shot before the two seconds are up";
  Advance(4.2);  // shots at 2 s and 4 s after the first
  float lost = 100 - gm().playerHealth;
  EXPECT_FLOAT_EQ(lost, 3 * 3.5f) << "three missiles, each taking 3.5";
  EXPECT_EQ(Errors(), 0) << ErrorText();
}

TEST_F(TankLevel, ACarDestroyedTwiceInAFramePaysOnceLeavesAWreckAndWeaponHitsReachItsHealth) {
  Begin(3);
  GameObject* car = Car(1);
  ASSERT_NE(car, nullptr);
  auto* health = car->GetComponent<CarDamageAi>();
  // The weapon system's damage record lands on the car's health through its relay.
  SendDamage(*car, DamageRecord{30, player()});
  EXPECT_FLOAT_EQ(health->health, 70);
  EXPECT_NEAR(Get("/EnemyCars/EnemyCar1/HealthBar/Fill", "Image", "fillAmount").get<float>(), 0.7f, 1e-5);

  int blasts = Live("EnemyBlast");
  Ok("call /EnemyCars/EnemyCar1 CarDamageAi ReduceEnemyHealth 80");
  Ok("call /EnemyCars/EnemyCar1 CarDamageAi ReduceEnemyHealth 80");
  EXPECT_EQ(Live("EnemyBlast") - blasts, 2) << "each lethal hit explodes";
  EXPECT_EQ(Ok("pref totalGolds")["value"], 300) << "paid once";
  Ok("step 1");
  EXPECT_EQ(Live("EnemyCar1"), 0);
  EXPECT_EQ(Live("EnemyCarWreck"), 1);
  EXPECT_EQ(Errors(), 0) << ErrorText();
}

TEST_F(TankLevel, WinningTheLevelRemovesTheCarsWithoutPaying) {
  Begin(1);
  ASSERT_EQ(Live("EnemyCar1") + Live("EnemyCar2"), 2);
  int blasts = Live("EnemyBlast");
  UIManager::instance->iscomplete = true;
  Ok("step 2");
  EXPECT_EQ(Live("EnemyCar1") + Live("EnemyCar2"), 0);
  EXPECT_EQ(Live("EnemyBlast"), blasts);
  EXPECT_EQ(Live("EnemyCarWreck"), 0);
  EXPECT_EQ(Ok("pref totalGolds")["value"], 0);
}

}  // namespace
