/*
 * Follows object pointers through spawn, return and respawn, and checks the counts in Report at
 * each stage. A template is pooled only if it carries an ObjectPool; copies of one without it are
 * destroyed on Despawn. Pooled copies come back by an explicit Despawn, when their time runs out,
 * after a rocket's hit, or when a receiver's HP reaches zero.
 */
#include "WeaponsFixture.h"

#include "platform/weapons/DamageReceiver.h"

namespace ish::test {
namespace {

class PoolTest : public WeaponsTest {
 protected:
  PoolManager* pool = nullptr;
  void SetUp() override {
    WeaponsTest::SetUp();
    // The tests spawn through static calls that are given only the engine, so the manager is
    // placed in it before each test body runs.
    pool = Make("Pool", {})->AddComponent<PoolManager>();
  }
};

TEST_F(PoolTest, HandedBackObjectsComeBackAndAreReused) {
  GameObject* tmpl = RocketTemplate(1, 0, true);
  GameObject* a = PoolManager::Spawn(engine, tmpl, {1, 2, 3}, {});
  GameObject* b = PoolManager::Spawn(engine, tmpl, {}, {});
  ASSERT_TRUE(a && b && a != b);
  EXPECT_EQ(a->transform().position(), (Vec3{1, 2, 3}));
  auto stats = pool->Report();
  ASSERT_EQ(stats.size(), 1u);
  EXPECT_EQ(stats[0].pooled, 2);
  EXPECT_EQ(stats[0].inUse, 2);

  PoolManager::Despawn(a);
  EXPECT_FALSE(a->activeSelf()) << "handed back, switched off, kept";
  // A frame passes first, so a destroy put off to the end of the step would show up in the check
  // below.
  engine.Frame();
  ASSERT_NE(Ref<GameObject>(a).get(), nullptr);
  EXPECT_EQ(pool->Report()[0].free, 1);

  GameObject* c = PoolManager::Spawn(engine, tmpl, {7, 0, 0}, {});
  EXPECT_EQ(c, a) << "the free one is taken again";
  EXPECT_TRUE(c->activeSelf());
  EXPECT_EQ(c->transform().position(), (Vec3{7, 0, 0}));
  EXPECT_EQ(pool->Report()[0].pooled, 2) << "no new copy";

  PoolManager::Despawn(c);
  PoolManager::Despawn(c);  // twice is harmless
  EXPECT_EQ(pool->Report()[0].free, 1);
}

TEST_F(PoolTest, UnpooledTemplatesAreCopiedAndDestroyedAndPooledShotsReturnAfterTheirHit) {
  GameObject* plain = RocketTemplate(1);
  // Held as a Ref because it reads as null once the object is destroyed, where a raw pointer would
  // dangle.
  Ref<GameObject> g = PoolManager::Spawn(engine, plain, {}, {});
  PoolManager::Despawn(g.get());
  engine.Frame();
  EXPECT_EQ(g.get(), nullptr);
  EXPECT_EQ(pool->PoolCount(), 0);

  DamageLog* target = Target("Car", {0, 0, 20});
  // The target's near face is at z = 19 and the rocket flies at 30 units a second, so it hits
  // after roughly 0.63 s. The 1.5 s wait lets each rocket return before the next launch.
  WeaponLauncher* l = Launcher({0, 0, 0}, RocketTemplate(10, 0, true), 100);
  for (int shot = 0; shot < 3; ++shot) {
    ASSERT_TRUE(l->LaunchWeapon(0));
    Seconds(1.5);
  }
  EXPECT_EQ(target->got.size(), 3u);
  auto stats = pool->Report();
  ASSERT_EQ(stats.size(), 1u);
  EXPECT_EQ(stats[0].pooled, 1) << "one rocket flew three times";
  EXPECT_EQ(stats[0].inUse, 0);
}

TEST_F(PoolTest, PreloadAndTimedSpawnsFillAndEmptyThemselves) {
  GameObject* fx = engine.CreateObjectIn(engine.assets(), "Spark");
  // The first spawn fills the pool to four copies and hands out one, hence pooled 4 and inUse 1.
  fx->AddComponent<ObjectPool>()->preload = 4;
  GameObject* s = PoolManager::SpawnTimed(engine, fx, {}, {}, 0.5);
  auto st = pool->Report()[0];
  EXPECT_EQ(st.pooled, 4);
  EXPECT_EQ(st.inUse, 1);
  Seconds(0.6);
  EXPECT_FALSE(s->activeSelf());
  EXPECT_EQ(pool->Report()[0].inUse, 0);

  // Out for good first (nothing due, so it stops looking at the clock), then out with a time.
  GameObject* held = PoolManager::Spawn(engine, fx, {}, {});
  Seconds(0.6);
  EXPECT_TRUE(held->activeSelf());
  PoolManager::Despawn(held);
  GameObject* again = PoolManager::SpawnTimed(engine, fx, {}, {}, 0.5);
  ASSERT_EQ(again, held) << "the same copy, handed out again";
  Seconds(0.6);
  EXPECT_FALSE(again->activeSelf()) << "its time brings it back";
}

TEST_F(PoolTest, ReceiverAtZeroGoesBackToItsPoolOrSwitchesOffAndIsWholeWhenReused) {
  GameObject* car = engine.CreateObjectIn(engine.assets(), "TrafficCar");
  car->AddComponent<ObjectPool>();
  car->AddComponent<DamageReceiver>()->HP = 30;
  GameObject* pooled = PoolManager::Spawn(engine, car, {}, {});
  auto* r = pooled->GetComponent<DamageReceiver>();
  ASSERT_TRUE(r->objPool);
  GameObject* shooter = Make("Shooter", {});
  // The HP goes 30 - 20 = 10, then 10 - 10 = 0, which returns the copy to its pool. Spawning it
  // again restores the template's 30.
  r->ApplyDamage(DamageRecord{20, shooter});
  EXPECT_EQ(r->HP, 10);
  EXPECT_EQ(r->LatestHit.get(), shooter);
  r->ApplyDamage(10);
  EXPECT_FALSE(pooled->activeSelf());
  EXPECT_EQ(pool->Report()[0].free, 1);
  EXPECT_EQ(PoolManager::Spawn(engine, car, {}, {}), pooled);
  EXPECT_EQ(r->HP, 30);

  GameObject* lone = Make("Lone", {});
  auto* lr = lone->AddComponent<DamageReceiver>();
  lr->HP = -1;
  lr->ApplyDamage(500);
  EXPECT_TRUE(lone->activeSelf()) << "negative HP ignores damage";
  lr->HP = 5;
  SendDamage(*lone, DamageRecord{5, shooter});
  EXPECT_FALSE(lone->activeSelf()) << "not pooled: switched off";
}

}  // namespace
}  // namespace ish::test
