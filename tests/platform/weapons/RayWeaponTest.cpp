/*
 * Fires a RayWeapon straight along +z and reads back where the shot ended, what it hit and what
 * the tracer shows. The first test covers what stops a ray and what happens when nothing does; the
 * second measures how far spread bends it.
 */
#include "WeaponsFixture.h"

#include "engine/render/LineRenderer.h"
#include "platform/weapons/RayWeapon.h"

namespace ish::test {
namespace {

TEST_F(WeaponsTest, RayShotHitsTheFirstSolidThingAndDrawsItsTracerThere) {
  GameObject* gunner = Make("Robot", {0, 0, 0});
  auto* w = gunner->AddComponent<RayWeapon>();
  w->damage = 7;
  w->range = 50;
  GameObject* line = Make("Tracer", {}, gunner);
  w->tracer = line->AddComponent<LineRenderer>();
  auto* own = gunner->AddComponent<BoxCollider>();  // the gunner's own body is never hit
  own->ShapeChanged();
  GameObject* zone = Make("PickupZone", {0, 0, 5});
  auto* trig = zone->AddComponent<BoxCollider>();
  // The zone spans z 4.5 to 5.5, right across the shot, but being a trigger it must not stop it.
  trig->isTrigger = true;
  trig->size = {4, 4, 1};
  trig->ShapeChanged();
  DamageLog* front = Target("Front", {0, 0, 10}, false);
  DamageLog* behind = Target("Behind", {0, 0, 14});
  Frames(1);

  ASSERT_TRUE(w->Fire(gunner, false));
  ASSERT_EQ(front->got.size(), 1u);
  EXPECT_EQ(front->got[0].Damage, 7);
  EXPECT_EQ(front->got[0].Owner.get(), gunner);
  EXPECT_TRUE(behind->got.empty());
  // The box is 2 deep and centred at z = 10, so its near face is at 10 - 1 = 9.
  EXPECT_NEAR(w->LastEnd().z, 9, 1e-3f);
  auto* t = w->tracer.get();
  EXPECT_TRUE(t->enabled());
  EXPECT_NEAR(t->GetPosition(1).z, 9, 1e-3f);
  Seconds(0.2);
  EXPECT_FALSE(t->enabled()) << "the tracer shows for a moment";

  front->transform().SetPosition({0, 0, 200});  // now nothing within range
  behind->transform().SetPosition({0, 0, 300});
  Frames(1);
  ASSERT_TRUE(w->Fire(gunner, false));
  EXPECT_EQ(w->LastHit(), nullptr);
  EXPECT_NEAR(w->LastEnd().z, 50, 1e-3f);
}

TEST_F(WeaponsTest, SpreadKeepsShotsInsideItsCone) {
  GameObject* gunner = Make("Gunner", {0, 0, 0});
  auto* w = gunner->AddComponent<RayWeapon>();
  w->spread = 5;
  // The high rate lets Fire accept a shot on every frame.
  w->rate = 1000;
  w->range = 100;
  float widest = 0;
  for (int i = 0; i < 40; ++i) {
    engine.Frame();
    ASSERT_TRUE(w->Fire(gunner, false));
    // The gunner stands at the origin, so the end point doubles as the shot's direction.
    widest = std::max(widest, Angle(w->LastEnd(), Vec3::Forward()));
  }
  EXPECT_GT(widest, 0.5f) << "shots do stray";
  // Five degrees on both axes at once combine to about sqrt(25 + 25) = 7.07.
  EXPECT_LE(widest, 7.1f) << "within 5 degrees each way (both axes)";
}

}  // namespace
}  // namespace ish::test
