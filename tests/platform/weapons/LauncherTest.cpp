/*
 * Fires real projectiles at targets that log the damage they take, and judges launchers, blasts,
 * homing and turrets by those logs and by the weapons' shot counts. A test places its targets,
 * builds a launcher or turret, fires, then lets game time pass, as a shot needs time to fly before
 * its hit can be recorded.
 */
#include "WeaponsFixture.h"

#include "platform/weapons/TurretFire.h"

namespace ish::test {
namespace {

TEST_F(WeaponsTest, HeldLauncherFiresAtItsRateAndStopsWhenAmmoRunsOut) {
  struct Case {
    float rate;
    int ammo;
    // At 4 a second a shot is due every 15 frames: frames 0, 15, 30 and 45 make 4. At 120 two
    // would be due each frame, but one call fires one shot, so 60. An ammo of -1 sets no limit.
    int shots;  // launching every frame for one second
  } const cases[] = {{10, -1, 10}, {4, -1, 4}, {10, 3, 3}, {120, -1, 60}};  // one shot a frame at most
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    WeaponLauncher* l = Launcher({0, 100, 0}, RocketTemplate(1), c.rate);
    auto* w = static_cast<Weapon*>(l->weapons[0].get());
    w->ammo = c.ammo;
    int fired = 0;
    for (int i = 0; i < 60; ++i) {  // 60 frames of 1/60 s
      fired += l->LaunchWeapon(0) ? 1 : 0;
      engine.Frame();
    }
    EXPECT_EQ(fired, c.shots);
    EXPECT_EQ(w->ShotsFired(), c.shots);
  }
}

TEST_F(WeaponsTest, LaunchingAWeaponThatIsNotThereIsLoggedNotFired) {
  WeaponLauncher* l = Launcher({}, RocketTemplate(1));
  EXPECT_FALSE(l->LaunchWeapon(1));
  EXPECT_FALSE(l->LaunchWeapon(-1));
  EXPECT_GE(engine.log().ErrorCount(), 2u);
}

TEST_F(WeaponsTest, ProjectileHitDeliversOneRecordWithItsDamageAndOwner) {
  DamageLog* target = Target("Car", {0, 0, 20});
  WeaponLauncher* l = Launcher({0, 0, 0}, RocketTemplate(35));
  ASSERT_TRUE(l->LaunchWeapon(0));
  // Held as a Ref because the shot is gone by the end of the test: the Ref then reads null, where
  // a raw pointer would dangle.
  Ref<GameObject> shot = static_cast<ProjectileWeapon*>(l->weapons[0].get())->LastShot();
  ASSERT_TRUE(shot);
  Seconds(2.0);
  ASSERT_EQ(target->got.size(), 1u);
  EXPECT_EQ(target->got[0].Damage, 35);
  EXPECT_EQ(target->got[0].Owner.get(), l->gameObject()->parent()) << "the ship with the body fired it";
  Frames(1);
  EXPECT_EQ(shot.get(), nullptr) << "an unpooled shot is destroyed after its hit";
}

TEST_F(WeaponsTest, ShotsNeverHitWhatFiredThem) {
  WeaponLauncher* l = Launcher({0, 0, 0}, RocketTemplate(10));
  GameObject* ship = l->gameObject()->parent();
  auto* hull = ship->AddComponent<BoxCollider>();  // the muzzle sits inside the ship's own hull
  // The hull reaches 2 m each way from the ship, so a shot begins inside it and would hit it at
  // once if the ship were not left out.
  hull->size = {4, 4, 4};
  hull->ShapeChanged();
  auto* self = ship->AddComponent<DamageLog>();
  DamageLog* target = Target("Car", {0, 0, 15});
  l->LaunchWeapon(0);
  Seconds(1.5);
  EXPECT_TRUE(self->got.empty());
  EXPECT_EQ(target->got.size(), 1u);
}

TEST_F(WeaponsTest, BlastReachesEveryBodyInItsRadiusAndNoneOutside) {
  // The rocket hits the wall at z = 29 and blasts 6 m around the hit.
  DamageLog* wall = Target("Wall", {0, 0, 30});
  DamageLog* near = Target("Near", {4, 0, 28});
  DamageLog* rim = Target("Rim", {0, 6, 29});   // its box reaches 5 m from the hit
  // About 12.7 m from the hit at (0, 0, 29), more than twice the radius.
  DamageLog* far = Target("Far", {9, 0, 20});
  // About 3.2 m from the hit, well inside the radius, so only its lack of a body can keep it
  // unharmed.
  DamageLog* noBody = Target("Lamp", {-3, 0, 28}, false);
  WeaponLauncher* l = Launcher({0, 0, 0}, RocketTemplate(50, 6));
  l->SetHoming(false);  // straight at the wall
  l->LaunchWeapon(0);
  Seconds(2.0);
  EXPECT_EQ(wall->got.size(), 1u) << "the body hit is damaged once, not twice";
  EXPECT_EQ(near->got.size(), 1u);
  EXPECT_EQ(rim->got.size(), 1u);
  EXPECT_TRUE(far->got.empty());
  EXPECT_TRUE(noBody->got.empty()) << "blasts reach objects with a body";
  for (DamageLog* d : {wall, near, rim})
    if (!d->got.empty()) EXPECT_EQ(d->got[0].Damage, 50);
}

TEST_F(WeaponsTest, HomingRocketTurnsOntoATargetThatMovesOutOfItsLineOnlyWhenSwitchedOn) {
  for (bool homing : {true, false}) {
    SCOPED_TRACE(homing);
    // Both cases run in one engine, so the second is set 500 m away from whatever the first left
    // behind.
    float x = homing ? 0.0f : 500.0f;  // a world of its own for each case
    DamageLog* target = Target("Mover", {x, 0, 40});
    WeaponLauncher* l = Launcher({x, 0, 0}, RocketTemplate(20));
    l->SetHoming(homing);
    l->LaunchWeapon(0);
    // Six frames, 0.1 s, let the rocket set off straight ahead before the target moves, so a later
    // hit needs a turn in flight.
    Frames(6);
    target->transform().SetPosition({x + 12, 0, 40});  // sidesteps well out of the rocket's path
    Seconds(2.5);
    EXPECT_EQ(target->got.size(), homing ? 1u : 0u);
  }
}

TEST_F(WeaponsTest, TurretFiresWhileOnAlongWhereItFaces) {
  GameObject* head = Make("Dragon", {0, 0, 0});
  // A yaw of 90 degrees turns the default +z heading to +x, where the target stands 20 m off.
  head->transform().SetEulerAngles({0, 90, 0});  // faces +x
  auto* w = head->AddComponent<ProjectileWeapon>();
  w->projectile = RocketTemplate(5);
  w->rate = 5;
  auto* turret = head->AddComponent<TurretFire>();
  turret->weapon = w;
  DamageLog* onTheSide = Target("Side", {20, 0, 0});
  Frames(2);  // Start runs
  turret->StartFiring();
  Seconds(1.0);
  turret->StopFiring();
  int fired = w->ShotsFired();
  // With a shot every 0.2 s from the start, five fall at 0 to 0.8 s; a sixth is allowed at the 1 s
  // edge, where rounding decides.
  EXPECT_GE(fired, 5);
  EXPECT_LE(fired, 6);
  // The wait also gives the last shots time to reach the target, so that hits can be compared with
  // shots fired.
  Seconds(1.5);
  EXPECT_EQ(w->ShotsFired(), fired) << "nothing after StopFiring";
  EXPECT_EQ(static_cast<int>(onTheSide->got.size()), fired);
}

}  // namespace
}  // namespace ish::test
