#include <functional>

#include "TrafficFixture.h"
#include "platform/weapons/Damage.h"

namespace ish::test {
namespace {

constexpr float kRestY = -0.1f;  // the fixture car's box rests 0.1 m above its origin

// Two cars on two lanes far apart, one never carried: what each scene does with them must match.
TEST_F(TrafficTest, ACarriedCarDrivesWaitsAndFollowsAsAFreeOneDoes) {
  struct Case {
    const char* name;
    bool junction, slowAhead;
  } const cases[] = {{"open road", false, false}, {"red junction", true, false}, {"slower car ahead", false, true}};
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CityCar* cars[2];
    for (int k = 0; k < 2; ++k, z += 25) {
      TrafficLane* lane = Lane({{-100, 0, z}, {300, 0, z}});
      cars[k] = Car(lane, {-60, 0, z}, 1, 12);
      if (c.junction) {
        auto* j = engine.CreateObject("Junction")->AddComponent<TrafficJunction>();
        j->transform().SetPosition({0, 0, z});
        j->radius = 8;
        j->offset = float(8.0 - engine.time().time);  // red for cars along x for 5.5 s, then 1.5 s for none
      }
      if (c.slowAhead) Car(lane, {-30, 0, z}, 1, 5)->carryAfter = 1e6f;
    }
    CityCar* carried = cars[0];
    CityCar* free = cars[1];
    free->carryAfter = 1e6f;
    float worstGap = 0, worstHeight = 0;
    bool waited = false, followed = false, wasCarried = false;
    int differ = 0;  // frames the two were in different states
    for (int i = 0; i < 60 * 12; ++i) {
      engine.Frame();
      Vec3 a = carried->transform().position(), b = free->transform().position();
      worstGap = std::max(worstGap, std::fabs(a.x - b.x));
      if (carried->carried()) {
        wasCarried = true;
        worstHeight = std::max(worstHeight, std::fabs(a.y - kRestY));
      }
      waited = waited || carried->StateName() == "waiting";
      followed = followed || carried->StateName() == "following";
      differ += carried->StateName() != free->StateName();
    }
    EXPECT_TRUE(wasCarried);
    EXPECT_LE(differ, 2);
    EXPECT_TRUE(carried->carried());
    EXPECT_FALSE(free->carried());
    EXPECT_LT(worstGap, 1.0f);  // over some 130 m: the ground's friction slows a free car a little
    EXPECT_LT(worstHeight, 1e-3f);  // neither sinking nor lifting while carried
    EXPECT_EQ(waited, c.junction);
    EXPECT_EQ(followed, c.slowAhead);
    for (CityCar* car : cars) car->gameObject()->SetActive(false);
  }
}

// Out of the ground's contact while carried: a carried car makes no pair with the ground.
TEST_F(TrafficTest, ACarriedCarLeavesTheGroundsContact) {
  TrafficLane* lane = Lane({{-100, 0, 0}, {300, 0, 0}});
  CityCar* car = Car(lane, {-60, 0, 0}, 1, 10);
  Seconds(0.5);
  EXPECT_FALSE(car->carried());
  EXPECT_EQ(world.broadphasePairs(), 1);
  Seconds(1.5);
  EXPECT_TRUE(car->carried());
  EXPECT_EQ(world.broadphasePairs(), 0);
}

// Whatever would knock a car about sets a carried car free: it is a body on the ground again,
// knocked as before, and after a calm while it is carried again.
TEST_F(TrafficTest, AnythingThatWouldKnockACarriedCarSetsItFree) {
  struct Case {
    const char* name;
    std::function<void(Engine&, CityCar&)> knock;
    bool lifted;   // thrown up, it must fall back to the ground
    bool stays;    // still held: not carried again
  } const cases[] = {
      {"blast",
       [](Engine& e, CityCar& c) {
         std::vector<GameObject*> hit;
         BlastDamage(e, c.transform().position() + Vec3{3, 0, 0}, 8, 30000, DamageRecord{10, {}}, nullptr, hit);
       },
       true, false},
      {"damage", [](Engine&, CityCar& c) { SendDamage(*c.gameObject(), DamageRecord{5, {}}); }, false, false},
      {"push", [](Engine&, CityCar& c) { c.GetComponent<Rigidbody>()->AddForce({0, 0, 50000}); }, false, false},
      {"held", [](Engine&, CityCar& c) { c.GetComponent<Rigidbody>()->isKinematic = true; }, false, true},
  };
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrafficLane* lane = Lane({{-100, 0, z}, {300, 0, z}});
    CityCar* car = Car(lane, {-60, 0, z}, 1, 10);
    Seconds(2);
    ASSERT_TRUE(car->carried());
    c.knock(engine, *car);
    engine.Frame(engine.time().fixedDeltaTime);  // one step
    EXPECT_FALSE(car->carried());
    float top = kRestY;
    for (int i = 0; i < 60; ++i) {
      engine.Frame();
      top = std::max(top, car->transform().position().y);
    }
    EXPECT_EQ(top > kRestY + 0.1f, c.lifted);
    Seconds(3);
    EXPECT_NEAR(car->transform().position().y, kRestY, 0.02f);  // back on the ground
    EXPECT_EQ(car->carried(), !c.stays);
    EXPECT_EQ(car->StateName(), c.stays ? "held" : "driving");
    car->gameObject()->SetActive(false);
    z += 40;
  }
}

// A carried car still blocks: the player running into it is stopped by it and sets it free; a
// robot walking through its side pushes it out of the way.
TEST_F(TrafficTest, ACarriedCarBlocksThePlayerAndIsPushedByARobot) {
  TrafficLane* lane = Lane({{-100, 0, 0}, {300, 0, 0}});
  CityCar* car = Car(lane, {-60, 0, 0}, 1, 10);
  car->sight = 1;  // it would stop for them otherwise
  GameObject* player = engine.CreateObject("Player");
  player->transform().SetPosition({0, 0, -8});
  auto* box = player->AddComponent<BoxCollider>();
  box->center = {0, 1, 0};
  box->size = {1, 2, 1};
  box->ShapeChanged();
  auto* body = player->AddComponent<Rigidbody>();
  body->mass = 100;
  body->constraints = kFreezeRotation;
  Seconds(2);
  ASSERT_TRUE(car->carried());
  // Runs across the road as the car comes by.
  float carX = car->transform().position().x;
  player->transform().SetPosition({carX + 4, 0, -3.5f});
  body->velocity = {0, 0, 8};
  bool freed = false;
  for (int i = 0; i < 30; ++i) {
    engine.Frame();
    freed = freed || !car->carried();
  }
  EXPECT_TRUE(freed);
  EXPECT_LT(player->transform().position().z, 0.0f);  // not through the car

  GameObject* robot = Obstacle({0, 0, -10}, "Enemy");
  auto* arm = robot->GetComponent<Rigidbody>();
  Seconds(3);
  player->SetActive(false);
  Seconds(2);
  ASSERT_TRUE(car->carried());
  carX = car->transform().position().x;
  robot->transform().SetPosition({carX, 0, -2.5f});
  for (int i = 0; i < 50; ++i) {  // keeping up with the car, and sideways into it
    Vec3 at = robot->transform().position();
    arm->MovePosition({car->transform().position().x, 0, at.z + 0.05f});
    engine.Frame();
  }
  EXPECT_FALSE(car->carried());
  EXPECT_GT(car->transform().position().z, 0.3f);  // pushed aside
}

// Handed back to its pool while carried, the car's body gets its own settings back.
TEST_F(TrafficTest, ACarriedCarSwitchedOffIsABodyOnTheGroundAgain) {
  TrafficLane* lane = Lane({{-100, 0, 0}, {300, 0, 0}});
  CityCar* car = Car(lane, {-60, 0, 0}, 1, 10);
  Seconds(2);
  ASSERT_TRUE(car->carried());
  car->gameObject()->SetActive(false);
  auto* rb = car->GetComponent<Rigidbody>();
  EXPECT_TRUE(rb->useGravity);
  EXPECT_FALSE(rb->ignoreStatic);
  EXPECT_FALSE(car->carried());
}

}  // namespace
}  // namespace ish::test
