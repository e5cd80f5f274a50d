#include <functional>

#include "PhysicsFixture.h"

namespace ish::test {
namespace {

class BodyTest : public PhysicsTest {
 protected:
  Rigidbody* Body(Vec3 pos, float mass = 2) {
    GameObject* g = Make("Body", pos);
    Shape<SphereCollider>(g);
    auto* rb = g->AddComponent<Rigidbody>();
    rb->mass = mass;
    rb->useGravity = false;
    rb->angularDrag = 0;
    return rb;
  }
};

TEST_F(BodyTest, ForceModesChangeVelocityByTheirRules) {
  struct Case {
    ForceMode mode;
    float afterCall;  // x velocity at once
    float afterStep;  // x velocity after one 0.02 s step
  } const cases[] = {
      {ForceMode::Force, 0.0f, 10.0f / 2 * 0.02f},
      {ForceMode::Acceleration, 0.0f, 10.0f * 0.02f},
      {ForceMode::Impulse, 5.0f, 5.0f},
      {ForceMode::VelocityChange, 10.0f, 10.0f},
  };
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Rigidbody* rb = Body({0, 0, z += 10});
    rb->AddForce({10, 0, 0}, c.mode);
    EXPECT_NEAR(rb->velocity.x, c.afterCall, 1e-5f);
    PhysicsStep();
    EXPECT_NEAR(rb->velocity.x, c.afterStep, 1e-4f);
    EXPECT_NEAR(rb->position().x, c.afterStep * 0.02f, 1e-4f);
  }
  // Relative force follows the body's facing: turned to face +x, its forward push goes +x.
  Rigidbody* turned = Body({0, 0, -10});
  turned->transform().SetRotation(Quat::Euler(0, 90, 0));
  turned->AddRelativeForce({0, 0, 4}, ForceMode::VelocityChange);
  EXPECT_NEAR(turned->velocity.x, 4.0f, 1e-4f);
  EXPECT_NEAR(turned->velocity.z, 0.0f, 1e-4f);
}

TEST_F(BodyTest, GravityKinematicAndConstraints) {
  Rigidbody* falling = Body({0, 10, 0});
  falling->useGravity = true;
  Rigidbody* floating = Body({5, 10, 0});
  Rigidbody* held = Body({10, 10, 0});
  held->useGravity = true;
  held->isKinematic = true;
  held->AddForce({0, 100, 0}, ForceMode::VelocityChange);  // ignored
  Rigidbody* pinned = Body({15, 10, 0});
  pinned->useGravity = true;
  pinned->constraints = kFreezePositionY | kFreezeRotation;
  pinned->AddTorque({0, 50, 0}, ForceMode::VelocityChange);
  pinned->AddForce({1, 0, 0}, ForceMode::VelocityChange);
  for (int i = 0; i < 50; ++i) PhysicsStep();  // one second
  EXPECT_NEAR(falling->position().y, 10 - 0.5f * 9.81f, 0.15f);
  EXPECT_NEAR(falling->velocity.y, -9.81f, 0.05f);
  EXPECT_FLOAT_EQ(floating->position().y, 10);
  EXPECT_FLOAT_EQ(held->position().y, 10);
  EXPECT_FLOAT_EQ(pinned->position().y, 10);
  EXPECT_NEAR(pinned->position().x, 16, 0.01f);
  EXPECT_NEAR(Quat::Angle(pinned->rotation(), Quat::Identity()), 0, 1e-3f);

  // Switched to dynamic it falls; a teleport by code is kept.
  held->isKinematic = false;
  held->transform().SetPosition({10, 20, 0});
  PhysicsStep();
  EXPECT_LT(held->position().y, 20);
  EXPECT_GT(held->position().y, 19.9f);
}

TEST_F(BodyTest, ExplosionPushesOutwardFadingWithDistance) {
  Rigidbody* close = Body({1, 0, 0}, 1);
  Rigidbody* farther = Body({0, 0, 3}, 1);
  Rigidbody* outside = Body({-6, 0, 0}, 1);
  for (Rigidbody* rb : {close, farther, outside})
    rb->AddExplosionForce(10, {0, 0, 0}, 5, 0, ForceMode::Impulse);
  EXPECT_NEAR(close->velocity.x, 10 * (1 - 1 / 5.0f), 1e-4f);
  EXPECT_NEAR(farther->velocity.z, 10 * (1 - 3 / 5.0f), 1e-4f);
  EXPECT_EQ(outside->velocity, Vec3{});
  Rigidbody* lifted = Body({0, 0, -2}, 1);
  lifted->AddExplosionForce(10, {0, 0, 0}, 5, 1, ForceMode::Impulse);
  EXPECT_GT(lifted->velocity.y, 0);
  EXPECT_LT(lifted->velocity.z, 0);
}

TEST_F(BodyTest, DragSlowsAndBodiesCollide) {
  Rigidbody* slowed = Body({0, 0, 0});
  slowed->drag = 2;
  slowed->velocity = {10, 0, 0};
  for (int i = 0; i < 50; ++i) PhysicsStep();
  EXPECT_LT(slowed->velocity.x, 10 * 0.2f);
  EXPECT_GT(slowed->velocity.x, 0);

  // A ball thrown at a wall stops at it instead of passing through.
  GameObject* wall = Make("Wall", {5, 0, 20});
  Shape<BoxCollider>(wall)->size = {4, 4, 1};
  Rigidbody* ball = Body({5, 0, 15});
  ball->velocity = {0, 0, 10};
  for (int i = 0; i < 100; ++i) PhysicsStep();
  EXPECT_LT(ball->position().z, 19.6f);
}

// A body left at rest sleeps, and wakes for whatever code does to it: a new velocity or spin
// on any axis, a force or torque waiting for the step, gravity switched, a teleport; and for a
// body that runs into it.
TEST_F(BodyTest, ARestingBodySleepsAndWakesForCodeAndForBlows) {
  GameObject* ground = Make("Ground", {-40, -0.5f, 0});
  Shape<BoxCollider>(ground)->size = {120, 1, 40};
  auto turned = [](Rigidbody& rb) { return std::fabs(rb.rotation().w) < 0.999f; };
  struct Case {
    const char* what;
    std::function<void(Rigidbody&)> poke;
    std::function<bool(Rigidbody&)> woke;
  };
  std::vector<Case> cases = {
      {"velocity", [](Rigidbody& rb) { rb.velocity = {0, 5, 0}; }, [](Rigidbody& rb) { return rb.position().y > 1; }},
      {"force", [](Rigidbody& rb) { rb.AddForce({0, 20, 0}, ForceMode::VelocityChange); },
       [](Rigidbody& rb) { return rb.position().y > 1; }},
      {"sideways", [](Rigidbody& rb) { rb.velocity = {4, 0, 0}; }, [](Rigidbody& rb) { return rb.velocity.x > 1; }},
      {"spin", [](Rigidbody& rb) { rb.angularVelocity = {0, 0, 4}; }, turned},
      {"pending force", [](Rigidbody& rb) { rb.AddForce({0, 600, 0}); }, [](Rigidbody& rb) { return rb.position().y > 1; }},
      {"pending torque", [](Rigidbody& rb) { rb.AddTorque({0, 50, 0}); }, turned},
      {"gravity off", [](Rigidbody& rb) { rb.useGravity = false; }, [](Rigidbody& rb) { return !rb.IsSleeping(); }},
      {"teleport", [](Rigidbody& rb) { rb.transform().SetPosition({rb.position().x, 4, 0}); },
       [](Rigidbody& rb) { return rb.position().y < 3.95f && rb.velocity.y < -1; }},
  };
  float x = -95;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rigidbody* rb = Body({x, 0.5f, 0});
    x += 12;
    rb->useGravity = true;
    EXPECT_FALSE(rb->IsSleeping());
    for (int i = 0; i < 200; ++i) PhysicsStep();  // four seconds at rest
    ASSERT_NEAR(rb->position().y, 0.5f, 0.05f);
    EXPECT_TRUE(rb->IsSleeping());
    c.poke(*rb);
    for (int i = 0; i < 10; ++i) PhysicsStep();
    EXPECT_TRUE(c.woke(*rb)) << rb->position().y;
    EXPECT_FALSE(rb->IsSleeping());
    rb->gameObject()->SetActive(false);  // rolling on, it would strike the next case's body
  }
  // A sleeper struck by a moving body moves.
  Rigidbody* sleeper = Body({15, 0.5f, 0});
  sleeper->useGravity = true;
  for (int i = 0; i < 200; ++i) PhysicsStep();
  Rigidbody* striker = Body({15, 0.5f, -6});
  striker->useGravity = true;
  striker->velocity = {0, 0, 10};
  EXPECT_TRUE(sleeper->IsSleeping());
  for (int i = 0; i < 50; ++i) PhysicsStep();
  EXPECT_GT(sleeper->position().z, 0.5f);
}

// A body passing through static shapes still meets bodies and triggers, and meets the ground
// again as soon as the switch is off.
TEST_F(BodyTest, ABodyIgnoringStaticShapesStillMeetsBodiesAndTriggers) {
  GameObject* ground = Make("Ground", {0, -0.5f, 0});
  Shape<BoxCollider>(ground)->size = {100, 1, 100};
  GameObject* gate = Make("Gate", {0, 0.5f, 6});
  Shape<BoxCollider>(gate, true)->size = {4, 4, 1};
  auto* heard = gate->AddComponent<ContactLog>();
  Rigidbody* ghost = Body({0, 0.5f, 0}, 10);
  ghost->ignoreStatic = true;
  ghost->GetComponent<SphereCollider>()->radius = 0.5f;
  ghost->velocity = {0, 0, 4};
  Rigidbody* ball = Body({0, 0.5f, 12}, 1);  // resting ahead of it on nothing
  for (int i = 0; i < 100; ++i) PhysicsStep();
  std::vector<std::string> met = heard->Take();
  ASSERT_FALSE(met.empty());
  EXPECT_EQ(met.front(), "enter Body");  // the trigger on its way
  EXPECT_FLOAT_EQ(ghost->position().y, 0.5f);      // floats as it was, gravity off
  for (int i = 0; i < 100; ++i) PhysicsStep();
  EXPECT_GT(ball->velocity.z, 1.0f);               // knocked on by it
  EXPECT_LT(ghost->position().z, ball->position().z - 0.9f);

  // Sunk half into the ground with gravity on, it falls through; switched back, it stops on it.
  ghost->velocity = {};
  ghost->useGravity = true;
  ghost->transform().SetPosition({-20, 0.6f, 0});
  for (int i = 0; i < 10; ++i) PhysicsStep();
  EXPECT_LT(ghost->position().y, 0.5f);
  ghost->ignoreStatic = false;
  ghost->transform().SetPosition({-20, 3, 0});
  ghost->velocity = {};
  for (int i = 0; i < 100; ++i) PhysicsStep();
  EXPECT_NEAR(ghost->position().y, 0.5f, 0.05f);
}

}  // namespace

// The collider's body is kept between calls: it must follow every change of the tree above it.
TEST_F(BodyTest, AColliderFindsItsBodyAfterBodiesComeAndGoAndItsObjectMoves) {
  GameObject* car = Make("Car", {0, 0, 0});
  GameObject* truck = Make("Truck", {20, 0, 0});
  GameObject* part = Make("Part", {0, 1, 0});
  part->transform().SetParent(&car->transform());
  auto* box = Shape<BoxCollider>(part);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  auto* carBody = car->AddComponent<Rigidbody>();
  EXPECT_EQ(box->attachedRigidbody(), carBody);
  auto* own = part->AddComponent<Rigidbody>();  // the nearest body wins
  EXPECT_EQ(box->attachedRigidbody(), own);
  engine.Destroy(own);
  PhysicsStep();
  EXPECT_EQ(box->attachedRigidbody(), carBody);
  auto* truckBody = truck->AddComponent<Rigidbody>();
  part->transform().SetParent(&truck->transform());
  EXPECT_EQ(box->attachedRigidbody(), truckBody);
  part->transform().SetParent(nullptr);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  part->transform().SetParent(&truck->transform());
  engine.Destroy(truck->GetComponent<Rigidbody>());
  EXPECT_EQ(box->attachedRigidbody(), truckBody);  // asked to go, still there until the frame's end
  PhysicsStep();
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
}

}  // namespace ish::test
