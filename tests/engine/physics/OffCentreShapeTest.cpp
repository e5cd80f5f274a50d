#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/WorldImpl.h"

namespace ish::test {
namespace {

using Strings = std::vector<std::string>;

// A car-like body (one box well above its origin, rotation frozen) drops onto the ground,
// slides through a trigger zone and is struck by a ball, while a kinematic walker (a capsule
// above its feet) passes through a gate. Built either with the shapes placed at the bodies or
// through a compound each, the way every off-centre shape once went.
struct OffCentreScene {
  Engine engine{EngineConfig{.echoLog = false}};
  PhysicsWorld& world = engine.AddModule<PhysicsWorld>(engine);
  Rigidbody *car, *ball, *walker;
  ContactLog *carLog, *ballLog, *walkerLog, *zoneLog, *gateLog;

  GameObject* Make(const std::string& name, Vec3 pos) {
    GameObject* g = engine.CreateObject(name);
    g->transform().SetPosition(pos);
    return g;
  }
  template <class C>
  C* Shape(GameObject* g, bool trigger = false) {
    C* c = g->AddComponent<C>();
    c->isTrigger = trigger;
    return c;
  }

  explicit OffCentreScene(bool plain) {
    world.impl().plainOffCentre = plain;
    Shape<BoxCollider>(Make("Ground", {0, -0.5f, 0}))->size = {60, 1, 60};
    GameObject* zone = Make("Zone", {3, 1, 0});
    Shape<BoxCollider>(zone, true)->size = {2, 2, 8};
    zoneLog = zone->AddComponent<ContactLog>();
    GameObject* gate = Make("Gate", {-8, 1, 0});
    Shape<BoxCollider>(gate, true)->size = {2, 2, 2};
    gateLog = gate->AddComponent<ContactLog>();

    GameObject* c = Make("Car", {0, 0.2f, 0});
    car = c->AddComponent<Rigidbody>();
    car->mass = 1200;
    car->drag = 0.2f;
    car->constraints = kFreezeRotation;
    auto* box = Shape<BoxCollider>(c);
    box->center = {0, 0.85f, 0};
    box->size = {2, 1.5f, 4.2f};
    carLog = c->AddComponent<ContactLog>();

    GameObject* b = Make("Ball", {3.5f, 1, -9});
    ball = b->AddComponent<Rigidbody>();
    ball->mass = 300;
    ball->useGravity = false;
    Shape<SphereCollider>(b);
    ballLog = b->AddComponent<ContactLog>();

    GameObject* w = Make("Walker", {-8, 0, -6});
    walker = w->AddComponent<Rigidbody>();
    walker->isKinematic = true;
    auto* capsule = Shape<CapsuleCollider>(w);
    capsule->center = {0, 1, 0};
    capsule->radius = 0.4f;
    walkerLog = w->AddComponent<ContactLog>();
  }

  void Step(int i) {
    if (i == 50) car->velocity = {6, 0, 0};  // after a second at rest
    if (i == 130) {  // at the car, now at rest again
      ball->transform().SetPosition(car->position() + Vec3{0, 1, -6});
      ball->velocity = {0, 0, 16};
    }
    walker->MovePosition(walker->position() + Vec3{0, 0, 4 * engine.time().fixedDeltaTime});
    engine.Frame(engine.time().fixedDeltaTime);
  }
};

TEST(OffCentreShape, RestsSlidesAndIsStruckAsThroughACompound) {
  OffCentreScene plain(true), reference(false);
  float worst = 0;
  for (int i = 0; i < 200; ++i) {  // four seconds
    plain.Step(i);
    reference.Step(i);
    if (i == 0) {  // the shapes' fields were set after they joined: placed by the first step
      ASSERT_TRUE(plain.car->record()->atShape);
      ASSERT_TRUE(plain.walker->record()->atShape);
      ASSERT_FALSE(reference.car->record()->atShape);
      ASSERT_FALSE(reference.walker->record()->atShape);
    }
    for (auto [a, b] : {std::pair{plain.car, reference.car}, {plain.ball, reference.ball},
                        {plain.walker, reference.walker}})
      worst = std::max(worst, Distance(a->position(), b->position()));
    if (i == 49) {  // resting on its box, which sits 0.1 m above its origin
      EXPECT_NEAR(plain.car->position().y, -0.1f, 0.03f);
      EXPECT_NEAR(plain.car->velocity.y, 0, 0.05f);
    }
  }
  EXPECT_LT(worst, 1e-4f);  // metres: rounding only
  EXPECT_GT(plain.car->position().x, 2);  // it slid
  EXPECT_GT(plain.car->position().z, 0.05f);  // and the ball pushed it
  EXPECT_EQ(plain.carLog->heard, reference.carLog->heard);
  EXPECT_EQ(plain.ballLog->heard, reference.ballLog->heard);
  EXPECT_EQ(plain.walkerLog->heard, reference.walkerLog->heard);
  EXPECT_EQ(plain.zoneLog->heard, reference.zoneLog->heard);
  EXPECT_EQ(plain.gateLog->heard, reference.gateLog->heard);
  auto has = [](const Strings& heard, const std::string& what) {
    return std::find(heard.begin(), heard.end(), what) != heard.end();
  };
  EXPECT_TRUE(has(plain.carLog->heard, "hit Ground"));
  EXPECT_TRUE(has(plain.carLog->heard, "enter Zone"));
  EXPECT_TRUE(has(plain.carLog->heard, "hit Ball"));
  EXPECT_TRUE(has(plain.walkerLog->heard, "enter Gate"));
  EXPECT_TRUE(has(plain.walkerLog->heard, "exit Gate"));
}

// Let turn, the body turns about its own origin, not about its shape; frozen again, it keeps
// the turn it has.
TEST_F(PhysicsTest, AnOffCentreBodyLetTurnTurnsAboutItsOrigin) {
  GameObject* g = Make("Crate", {0, 5, 0});
  auto* rb = g->AddComponent<Rigidbody>();
  rb->useGravity = false;
  rb->angularDrag = 0;
  rb->constraints = kFreezeRotation;
  Shape<BoxCollider>(g)->center = {0, 2, 0};
  PhysicsStep();
  ASSERT_TRUE(rb->record()->atShape);
  rb->constraints = kFreezeNone;
  rb->angularVelocity = {0, 0, 2};
  for (int i = 0; i < 25; ++i) PhysicsStep();
  EXPECT_FALSE(rb->record()->atShape);
  EXPECT_LT(Distance(rb->position(), Vec3{0, 5, 0}), 1e-3f);
  EXPECT_NEAR(Quat::Angle(rb->rotation(), Quat::Identity()), 57.3f, 1);  // one radian, in degrees
  const Quat turned = rb->rotation();
  rb->constraints = kFreezeRotation;
  rb->velocity = {1, 0, 0};
  for (int i = 0; i < 10; ++i) PhysicsStep();
  EXPECT_TRUE(rb->record()->atShape);
  EXPECT_LT(Quat::Angle(rb->rotation(), turned), 1e-2f);
  EXPECT_LT(Distance(rb->position(), Vec3{0.2f, 5, 0}), 1e-3f);
}

}  // namespace
}  // namespace ish::test
