// The enemies' shots and explosions in the shipped city: what one hit costs the player, what a
// missile flies through, and what a blast throws.
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyCarAI.h"
#include "game/enemies/EnemyFireGroundedRobot.h"
#include "ShippedScene.h"

using namespace ish;
using namespace ish::test;

namespace {

class EnemyShots : public ShippedScene {
 protected:
  void SetUp() override {
    Play(0, 0);  // classic level 1: no enemy car fires; their missile kind is kept in the scene
    Ok("call /GameManager GameManager HideInfoPanel");
    Ok("step 2");
    Ok("set " + player()->Path() + " Rigidbody isKinematic true");  // a target that stays put
    Ok("place " + player()->Path() + " 0 0 -100");  // far from robots and cars
    Ok("step 1");
  }
  GameObject* RobotShot() { return engine().FindAllNamed("Grunt").front()->GetComponent<EnemyRobotShooter>()->bulletParticle.get(); }
  GameObject* CarMissile() { return engine().FindAllNamed("EnemyCar1").front()->GetComponent<EnemyCarAI>()->EnemyMissile.get(); }
  int Live(const std::string& name) {
    int n = 0;
    for (GameObject* g : engine().FindAllNamed(name)) n += g->activeInHierarchy() ? 1 : 0;  // pooled copies live under the pool
    return n;
  }
  // A shot launched from `from` towards `to` (its own launch gives it its speed).
  GameObject* Launch(GameObject* tmpl, Vec3 from, Vec3 to) {
    return engine().Instantiate(tmpl, from, Quat::LookRotation((to - from).Normalized()));
  }
  Vec3 Chest() { return player()->transform().position() + Vec3{0, 2, 0}; }
};

TEST_F(EnemyShots, ARobotsShotCostsOnePointFiveOnceAndLeavesItsSparks) {
  GameObject* shot = RobotShot();
  ASSERT_NE(shot, nullptr);
  Launch(shot, Chest() + Vec3{-6, 0, 0}, Chest());
  Advance(1);
  EXPECT_FLOAT_EQ(gm().playerHealth, 98.5f);
  EXPECT_EQ(Live(shot->name), 0) << "gone after its hit";
  EXPECT_EQ(Errors(), 0) << ErrorText();
}

TEST_F(EnemyShots, ACarMissileFliesThroughTrafficAndHitsThePlayerBehindForThreePointFive) {
  GameObject* missile = CarMissile();
  ASSERT_NE(missile, nullptr);
  // A van parked between the car's gun and the player.
  GameObject* van = nullptr;
  for (GameObject* g : engine().FindAllNamed("TrafficVan"))
    if (g->activeInHierarchy()) van = g;
  ASSERT_NE(van, nullptr);
  Ok("place " + van->Path() + " -6 0 -100");
  Ok("step 1");
  int blasts = Live("MissileBlast");
  Launch(missile, Chest() + Vec3{-14, 0, 0}, Chest());
  Advance(1);
  EXPECT_FLOAT_EQ(gm().playerHealth, 96.5f);
  EXPECT_TRUE(van->activeSelf()) << "traffic does not stop an enemy missile";
  EXPECT_EQ(Live("MissileBlast") - blasts, 1) << "one explosion, at the player";
  EXPECT_EQ(Live(missile->name), 0);
}

TEST_F(EnemyShots, AMissThatFliesOnEndsByItselfWithoutHurtingAnyone) {
  Launch(CarMissile(), Chest() + Vec3{-14, 0, 0}, Chest() + Vec3{-14, 0, 30});
  Launch(RobotShot(), Chest() + Vec3{-14, 0, 0}, Chest() + Vec3{-14, 0, -30});
  Ok("step 1");
  EXPECT_EQ(Live(CarMissile()->name) + Live(RobotShot()->name), 2);
  Advance(3.2);  // both lifetimes are over
  EXPECT_EQ(Live(CarMissile()->name), 0);
  EXPECT_EQ(Live(RobotShot()->name), 0);
  EXPECT_FLOAT_EQ(gm().playerHealth, 100);
}

TEST_F(EnemyShots, ABlastThrowsTheBodiesInItsRadiusAndNothingBeyondThenGoes) {
  Ok("set " + player()->Path() + " Rigidbody isKinematic false");
  std::vector<GameObject*> cars;
  for (GameObject* g : engine().FindAllNamed("TrafficCar"))
    if (g->activeInHierarchy()) cars.push_back(g);
  ASSERT_GE(cars.size(), 2u);
  Ok("place " + cars[0]->Path() + " -3 0 -95");  // inside the blast's 6
  Ok("place " + cars[1]->Path() + " -14 0 -97");  // outside
  Ok("step 5");
  GameObject* tmpl = engine().FindAllNamed("Grunt").front()->GetComponent<EnemyFireGroundedRobot>()->blast.get();
  ASSERT_NE(tmpl, nullptr);
  GameObject* b = engine().Instantiate(tmpl, Vec3{0, 1, -97}, Quat{});
  std::string name = b->name;
  Ok("step 2");  // its push comes with the first physics step
  auto speed = [](GameObject* g) { return g->GetComponent<Rigidbody>()->velocity.Magnitude(); };
  EXPECT_GT(speed(player()), 1) << "the player is thrown";
  EXPECT_GT(speed(cars[0]), 0.5f) << "a car inside is thrown";
  EXPECT_LT(speed(cars[1]), 0.05f) << "a car outside stays";
  Advance(3);
  EXPECT_EQ(Live(name), 0) << "a blast lasts three seconds";
}

}  // namespace
