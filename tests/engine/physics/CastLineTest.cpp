#include <set>

#include "PhysicsFixture.h"
#include "engine/physics/Casts.h"

namespace ish::test {
namespace {

// A driver's look down a straight street (a ray, or a sphere swept), kept along its line from
// step to step, strikes what the same look without the line strikes, to the bit, while the
// still shapes about the street change under it: a block put down in the lane after the line
// was gathered, a kept one taken away, one moved into the lane, a body that comes to rest there
// and sleeps, a trigger that the look passes through, and a post beside the lane that only the
// sphere touches.
class CastLineTest : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(CastLineTest, ALookKeptAlongItsLineStrikesWhatAFullLookStrikes) {
  const float radius = GetParam();
  GameObject* ground = Make("Ground", {50, -0.5f, 0});
  Shape<BoxCollider>(ground)->size = {200, 1, 20};
  for (float z : {-6.0f, 6.0f}) Shape<BoxCollider>(Make("Wall", {50, 2, z}))->size = {200, 4, 1};
  Shape<BoxCollider>(Make("Crossing", {9, 1.5f, 0}), true)->size = {1, 3, 4};
  GameObject* mover = Make("Mover", {30, 1, 3});
  Shape<BoxCollider>(mover)->size = {1, 2, 1};
  Shape<BoxCollider>(Make("Post", {35, 1, 0.85f}))->size = {1, 1, 1};
  GameObject* sleeper = Make("Sleeper", {45, 0.5f, 0});
  Shape<BoxCollider>(sleeper)->size = {1, 1, 1};
  sleeper->AddComponent<Rigidbody>();
  PhysicsStep();

  CastLine line;
  GameObject* late = nullptr;
  std::set<std::string> struck;
  for (int step = 0; step < 260; ++step) {
    SCOPED_TRACE(step);
    if (step == 10) Shape<BoxCollider>(late = Make("Late", {16, 1, 0}))->size = {1, 2, 1};
    if (step == 50) engine.Destroy(late);
    if (step == 60) mover->transform().SetPosition({30, 1, 0});
    const Vec3 eye{0.2f * float(step), 1, 0}, fwd{1, 0, 0};
    RaycastHit full, along;
    const bool got = CastExcept(world, eye, fwd, radius, 10, nullptr, full);
    ASSERT_EQ(CastExcept(world, eye, fwd, radius, 10, nullptr, along, line), got);
    if (got) {
      EXPECT_EQ(along.collider, full.collider);
      EXPECT_EQ(along.distance, full.distance);
      EXPECT_EQ(along.point, full.point);
      EXPECT_EQ(along.normal, full.normal);
      struck.insert(full.gameObject()->name);
      EXPECT_FALSE(step > 50 && full.gameObject()->name == "Late");
    }
    PhysicsStep();
  }
  std::set<std::string> expected{"Late", "Mover", "Sleeper"};
  if (radius > 0) expected.insert("Post");
  EXPECT_EQ(struck, expected);
  EXPECT_TRUE(sleeper->GetComponent<Rigidbody>()->IsSleeping());
}
INSTANTIATE_TEST_SUITE_P(RayAndSphere, CastLineTest, ::testing::Values(0.0f, 0.4f));

// An aim held still, its line kept only as far as it last struck, strikes what a full aim strikes
// while the still shapes change in front of it: a block put down nearer, moved to a layer the
// aim does not see and back, and the wall it struck taken away, so it must look farther.
TEST_F(PhysicsTest, AnAimKeptAsFarAsItStruckStrikesWhatAFullAimStrikes) {
  Shape<BoxCollider>(Make("Ground", {0, -0.5f, 0}))->size = {400, 1, 400};
  GameObject* wall = Make("Wall", {30, 2, 0});
  Shape<BoxCollider>(wall)->size = {1, 4, 10};
  Shape<BoxCollider>(Make("Far", {80, 2, 0}))->size = {1, 4, 10};
  Shape<BoxCollider>(Make("Gate", {10, 2, 0}), true)->size = {1, 4, 4};
  world.queriesHitTriggers = false;  // the gate is passed through, as a trigger the walk looks at
  PhysicsStep();
  constexpr int kHidden = 5;
  const int mask = ~(1 << kHidden);
  CastLine line{.reach = -1};
  GameObject* block = nullptr;
  std::vector<std::string> struck;
  for (int step = 0; step < 60; ++step) {
    SCOPED_TRACE(step);
    if (step == 5) Shape<BoxCollider>(block = Make("Block", {15, 2, 0.5f}))->size = {1, 4, 1};
    if (step == 20) block->layer = kHidden;
    if (step == 30) engine.Destroy(wall);
    if (step == 40) block->layer = 0;
    if (step == 50) engine.Destroy(block);
    const Vec3 eye{0, 2.5f, 0.2f}, aim{1, -0.02f, 0.01f};
    RaycastHit full, kept;
    const bool got = world.Raycast(eye, aim, full, PhysicsWorld::kInfinity, mask);
    ASSERT_EQ(world.Raycast(eye, aim, kept, PhysicsWorld::kInfinity, mask, line), got);
    PhysicsStep();
    if (!got) continue;
    EXPECT_EQ(kept.collider, full.collider);
    EXPECT_EQ(kept.distance, full.distance);
    EXPECT_EQ(kept.point, full.point);
    EXPECT_EQ(kept.normal, full.normal);
    if (struck.empty() || struck.back() != full.gameObject()->name) struck.push_back(full.gameObject()->name);
  }
  EXPECT_EQ(struck, (std::vector<std::string>{"Wall", "Block", "Wall", "Far", "Block", "Far"}));
}

// A cast made again and again along the same line (a camera and a player standing still), its
// line kept, strikes what a fresh cast through the whole world strikes, to
// the bit, while those shapes change between the casts: one moves, grows, becomes another kind
// of shape and turns, and a part moves within a resting body of several shapes; and for a while
// a fatter cast is made along the same line.
TEST_P(CastLineTest, ACastMadeAgainStrikesWhatAFreshOneStrikesWhileTheShapesItMeetsChange) {
  const float radius = GetParam();
  GameObject* ball = Make("Ball", {12, 1, 0.2f});
  Shape<SphereCollider>(ball)->radius = 0.5f;
  GameObject* body = Make("Body", {20, 1, 0});
  body->AddComponent<Rigidbody>()->isKinematic = true;
  GameObject* part = Make("Part", {0, 0, 0});
  part->transform().SetParent(&body->transform());
  part->transform().localPosition = {};
  Shape<BoxCollider>(part);
  GameObject* other = Make("Other", {0, 0, 0});
  other->transform().SetParent(&body->transform());
  other->transform().localPosition = {0, 3, 0};
  Shape<BoxCollider>(other);
  PhysicsStep();
  CastLine lines[] = {CastLine{.reach = 0}, CastLine{.reach = -1}};
  std::set<std::string> struck;
  for (int step = 0; step < 70; ++step) {
    SCOPED_TRACE(step);
    if (step == 10) ball->transform().SetPosition({11, 1, 0.2f});
    if (step == 20) {
      auto* b = ball->GetComponent<SphereCollider>();
      b->radius = 0.7f;
      b->ShapeChanged();
    }
    if (step == 30) {
      engine.Destroy(ball->GetComponent<SphereCollider>());
      Shape<BoxCollider>(ball)->size = {1, 1.4f, 2};
    }
    if (step == 40) ball->transform().SetRotation(Quat::Euler(0, 30, 0));
    if (step == 50) engine.Destroy(ball);
    if (step == 60) {
      part->transform().localPosition = {-0.5f, 0.2f, 0};
      part->GetComponent<BoxCollider>()->ShapeChanged();
    }
    const Vec3 eye{0, 1, 0}, fwd{1, 0, 0};
    const float r = step >= 45 && step < 50 ? radius + 0.3f : radius;  // a while, a fatter cast along the line
    for (CastLine& line : lines) {
      RaycastHit full, again;
      const bool got = CastExcept(world, eye, fwd, r, 30, nullptr, full);
      ASSERT_EQ(CastExcept(world, eye, fwd, r, 30, nullptr, again, line), got) << line.reach;
      if (!got) continue;
      EXPECT_EQ(again.collider, full.collider) << line.reach;
      EXPECT_EQ(again.distance, full.distance) << line.reach;
      EXPECT_EQ(again.point, full.point) << line.reach;
      EXPECT_EQ(again.normal, full.normal) << line.reach;
      struck.insert(full.gameObject()->name + " " + std::to_string(full.distance));
    }
    PhysicsStep();
  }
  EXPECT_EQ(struck.size(), 8u) << "each change moved what the cast strikes";
}

// A look at one collider kept from step to step answers as a fresh look does, to the bit, for a
// lone box, a ball and a box that is part of a body free to turn, while each stands still, moves
// (the part within its body too), changes size, while the look itself moves, and while a target
// is switched off, made a trigger, moved along its body's list of shapes (a twin taking its
// place), joined by another shape, or taken to another body.
TEST_F(PhysicsTest, ALookAtOneColliderKeptFromStepToStepAnswersAsAFreshOne) {
  GameObject* box = Make("Box", {0, 1, 6});
  auto* boxShape = Shape<BoxCollider>(box);
  GameObject* ball = Make("Ball", {3, 1, 6});
  auto* ballShape = Shape<SphereCollider>(ball);
  GameObject* body = Make("Body", {-3, 1, 6});
  body->AddComponent<Rigidbody>()->useGravity = false;
  GameObject* before = Make("Before", {0, 0, 0});
  before->transform().SetParent(&body->transform());
  before->transform().localPosition = {-0.6f, 0, 0};
  Shape<BoxCollider>(before);
  GameObject* part = Make("Part", {0, 0, 0});
  part->transform().SetParent(&body->transform());
  part->transform().localPosition = {0.4f, 0, 0};
  auto* partShape = Shape<BoxCollider>(part);
  GameObject* other = Make("Other", {0, 0, 0});
  other->transform().SetParent(&body->transform());
  auto* otherShape = Shape<BoxCollider>(other);
  GameObject* second = Make("Second body", {-3, 1, 6});
  second->AddComponent<Rigidbody>()->useGravity = false;
  PhysicsStep();
  struct Look {
    const Collider* target;
    float x;
    CastAtKeep keep;
  } looks[] = {{boxShape, 0, {}}, {ballShape, 3, {}}, {partShape, -2.6f, {}}};
  int struck = 0, missed = 0;
  for (int step = 0; step < 60; ++step) {
    SCOPED_TRACE(step);
    if (step == 10) {
      box->transform().SetPosition({0, 1, 5});
      body->transform().SetPosition({-3, 1, 5});
      ball->transform().SetPosition({3, 1, 5});
    }
    if (step == 15) {  // within its body
      part->transform().localPosition = {0.4f, 0, -0.3f};
      partShape->ShapeChanged();
    }
    if (step == 20) {
      boxShape->size = {1, 1, 2};
      partShape->size = {1, 1, 3};
      ballShape->radius = 0.8f;
    }
    if (step == 25) body->transform().SetRotation(Quat::Euler(0, 30, 0));
    if (step == 40) {
      boxShape->SetEnabled(false);
      ball->SetActive(false);
      partShape->isTrigger = true;
    }
    if (step == 42) {
      boxShape->SetEnabled(true);
      ball->SetActive(true);
      partShape->isTrigger = false;
    }
    if (step == 44) {  // a twin of the part behind it on the body
      other->transform().localPosition = part->transform().localPosition;
      otherShape->size = partShape->size;
    }
    if (step == 45) engine.Destroy(before);  // the twin now stands where the part stood in the body
    if (step == 47) {  // another shape on the body
      GameObject* more = Make("More", {0, 0, 0});
      more->transform().SetParent(&body->transform());
      more->transform().localPosition = {0.4f, 0, 0.2f};
      Shape<BoxCollider>(more);
    }
    if (step == 50) {
      second->transform().SetPositionAndRotation(body->transform().position(), body->transform().rotation());
      part->transform().SetParent(&second->transform(), true);
    }
    const float along = step < 30 || step >= 35 ? 0 : 0.1f * float(step - 29);
    for (Look& l : looks) {
      const Vec3 eye{l.x + along * 0.1f, 1, along}, fwd{0, 0, 1};
      RaycastHit fresh, kept;
      const bool got = CastAt(world, *l.target, eye, fwd, 10, fresh);
      ASSERT_EQ(CastAt(world, *l.target, eye, fwd, 10, kept, l.keep), got) << l.target->gameObject()->name;
      if (!got) {
        ++missed;
        continue;
      }
      ++struck;
      EXPECT_EQ(kept.collider, fresh.collider);
      EXPECT_EQ(kept.rigidbody, fresh.rigidbody);
      EXPECT_EQ(kept.distance, fresh.distance);
      EXPECT_EQ(kept.point, fresh.point);
      EXPECT_EQ(kept.normal, fresh.normal);
    }
    PhysicsStep();
  }
  EXPECT_EQ(missed, 3 * 2) << "the switched-off box and ball and the trigger are missed for two steps";
  EXPECT_EQ(struck, 3 * 60 - missed);
}

}  // namespace
}  // namespace ish::test
