#include <algorithm>
#include <functional>

#include "PhysicsFixture.h"

namespace ish::test {
namespace {

using Strings = std::vector<std::string>;

class ThrowsOnEnter : public Component {
 public:
  void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
  static void Bind(TypeBuilder<ThrowsOnEnter>&) {}
};
ISH_COMPONENT(ThrowsOnEnter)

// Switches an object off, or disables its collider, when something enters.
class SwitchesOff : public Component {
 public:
  GameObject* target = nullptr;
  Collider* collider = nullptr;
  void OnTriggerEnter(Collider&) override {
    if (target) target->SetActive(false);
    if (collider) collider->SetEnabled(false);
  }
  static void Bind(TypeBuilder<SwitchesOff>&) {}
};
ISH_COMPONENT(SwitchesOff)

// Hears only stays; the other hooks are Component's own.
class CountsStays : public Component {
 public:
  int stays = 0;
  void OnTriggerStay(Collider&) override { ++stays; }
  static void Bind(TypeBuilder<CountsStays>&) {}
};
ISH_COMPONENT(CountsStays)

// Its hooks are all inherited.
class InheritedLog : public ContactLog {};

// Gives `target` a log when something enters, in the middle of the step's callbacks.
class AddsLog : public Component {
 public:
  GameObject* target = nullptr;
  ContactLog* added = nullptr;
  void OnTriggerEnter(Collider&) override {
    if (!added) added = target->AddComponent<ContactLog>();
  }
  static void Bind(TypeBuilder<AddsLog>&) {}
};
ISH_COMPONENT(AddsLog)

// A kinematic block slides through a static trigger gate, one step at a time.
class TriggerTest : public PhysicsTest {
 protected:
  void SetUp() override {
    gate = Make("Gate", {0, 0, 0});
    Shape<BoxCollider>(gate, true)->size = {2, 2, 2};
    gateLog = gate->AddComponent<ContactLog>();
    block = Make("Block", {-5, 0, 0});
    Shape<BoxCollider>(block);
    body = block->AddComponent<Rigidbody>();
    body->isKinematic = true;
    blockLog = block->AddComponent<ContactLog>();
  }
  GameObject* gate;
  GameObject* block;
  Rigidbody* body;
  ContactLog* gateLog;
  ContactLog* blockLog;
};

TEST_F(TriggerTest, EnterStayExitInTheirStepsOnBothObjects) {
  PhysicsStep();
  EXPECT_EQ(gateLog->Take(), Strings{});
  block->transform().SetPosition({0, 0, 0});
  PhysicsStep();
  EXPECT_EQ(gateLog->Take(), Strings{"enter Block"});
  EXPECT_EQ(blockLog->Take(), Strings{"enter Gate"});
  PhysicsStep();
  PhysicsStep();
  EXPECT_EQ(gateLog->Take(), (Strings{"stay Block", "stay Block"}));
  EXPECT_EQ(blockLog->Take(), (Strings{"stay Gate", "stay Gate"}));
  body->MovePosition({5, 0, 0});
  PhysicsStep();
  EXPECT_EQ(gateLog->Take(), Strings{"exit Block"});
  EXPECT_EQ(blockLog->Take(), Strings{"exit Gate"});
  PhysicsStep();
  EXPECT_EQ(gateLog->Take(), Strings{});
}

TEST_F(TriggerTest, SwitchingOffReportsNoExitAndBackOnEntersAgain) {
  block->transform().SetPosition({0.5f, 0, 0});
  PhysicsStep();
  gateLog->Take();
  blockLog->Take();
  block->SetActive(false);
  PhysicsStep();
  PhysicsStep();
  EXPECT_EQ(gateLog->Take(), Strings{});
  block->SetActive(true);
  PhysicsStep();
  EXPECT_EQ(gateLog->Take(), Strings{"enter Block"});
  EXPECT_EQ(blockLog->Take(), Strings{"enter Gate"});
  // The gate itself switched off: neither side hears an exit.
  gate->SetActive(false);
  PhysicsStep();
  EXPECT_EQ(blockLog->Take(), Strings{});
  EXPECT_EQ(gateLog->Take(), Strings{});
}

// Switched off and on again between two steps, inside the gate: it enters afresh.
TEST_F(TriggerTest, OffAndOnBetweenStepsEntersAgain) {
  block->transform().SetPosition({0, 0, 0});
  PhysicsStep();
  PhysicsStep();
  EXPECT_EQ(gateLog->Take(), (Strings{"enter Block", "stay Block"}));
  blockLog->Take();
  block->SetActive(false);
  block->SetActive(true);
  PhysicsStep();
  EXPECT_EQ(gateLog->Take(), Strings{"enter Block"});
  EXPECT_EQ(blockLog->Take(), Strings{"enter Gate"});
}

// A callback that throws is logged; the step and the other listeners go on.
TEST_F(TriggerTest, ThrowingListenerIsLoggedAndOthersStillHear) {
  gate->AddComponent<ThrowsOnEnter>();
  size_t errors = engine.log().ErrorCount();
  block->transform().SetPosition({0, 0, 0});
  PhysicsStep();
  EXPECT_EQ(engine.log().ErrorCount(), errors + 1);
  EXPECT_EQ(gateLog->Take(), Strings{"enter Block"});
  EXPECT_EQ(blockLog->Take(), Strings{"enter Gate"});
}

// Components hear the hooks their type has, its own or a base's; one with only some of them
// hears just those.
TEST_F(TriggerTest, EachListenerHearsTheHooksItHas) {
  auto* stays = gate->AddComponent<CountsStays>();
  auto* inherited = gate->AddComponent<InheritedLog>();
  GameObject* rider = Make("Rider", {-5, 0, 0});
  rider->transform().SetParent(&block->transform());
  // The rider's own shape is a trigger on the block's body: the rider hears the gate through it.
  Shape<SphereCollider>(rider, true)->radius = 0.1f;
  block->transform().SetPosition({0, 0, 0});
  PhysicsStep();
  PhysicsStep();
  body->MovePosition({5, 0, 0});
  PhysicsStep();
  EXPECT_EQ(gateLog->Take(), (Strings{"enter Block", "enter Rider", "stay Block", "stay Rider", "exit Block", "exit Rider"}));
  EXPECT_EQ(inherited->Take(), (Strings{"enter Block", "enter Rider", "stay Block", "stay Rider", "exit Block", "exit Rider"}));
  EXPECT_EQ(stays->stays, 2);
}

// A body nobody listens on enters with the block; the gate, hearing the block first, gives it a
// listener, which hears the body's own enter in that same step.
TEST_F(TriggerTest, AListenerAddedByAnEarlierCallbackHearsTheRestOfTheStep) {
  GameObject* quiet = Make("Quiet", {-5, 0, 2});
  Shape<SphereCollider>(quiet)->radius = 0.2f;
  quiet->AddComponent<Rigidbody>()->isKinematic = true;
  auto* adds = gate->AddComponent<AddsLog>();
  adds->target = quiet;
  PhysicsStep();
  block->transform().SetPosition({0, 0, 0});
  quiet->transform().SetPosition({0.5f, 0, 0});
  PhysicsStep();
  EXPECT_EQ(gateLog->Take(), (Strings{"enter Block", "enter Quiet"}));
  ASSERT_NE(adds->added, nullptr);
  EXPECT_EQ(adds->added->Take(), Strings{"enter Gate"});
}

// When `trip` enters, switches `off` off and gives `target` a log, in one callback.
class SwitchesOffAndAddsLog : public Component {
 public:
  GameObject* trip = nullptr;
  GameObject* off = nullptr;
  GameObject* target = nullptr;
  ContactLog* added = nullptr;
  void OnTriggerEnter(Collider& o) override {
    if (o.gameObject() != trip || added) return;
    off->SetActive(false);
    added = target->AddComponent<ContactLog>();
  }
  static void Bind(TypeBuilder<SwitchesOffAndAddsLog>&) {}
};
ISH_COMPONENT(SwitchesOffAndAddsLog)

// The overlap of a body switched off by a callback leaves the step's list before a listener is
// added: the events still to come, heard or not before, keep their places and are all heard.
TEST_F(TriggerTest, ACallbackThatSwitchesOffAndAddsAListenerMissesNoLaterEvent) {
  auto inGate = [&](const char* name) {
    GameObject* g = Make(name, {0, 0, 0});
    Shape<SphereCollider>(g)->radius = 0.2f;
    g->AddComponent<Rigidbody>()->isKinematic = true;
    return g;
  };
  GameObject* off = inGate("Off");  // its overlap comes before the trip's, the quiet one's after
  GameObject* trip = inGate("Trip");
  GameObject* quiet = inGate("Quiet");
  auto* actor = gate->AddComponent<SwitchesOffAndAddsLog>();
  actor->trip = trip;
  actor->off = off;
  actor->target = quiet;
  block->transform().SetPosition({0, 0, 0});
  PhysicsStep();
  EXPECT_EQ(gateLog->Take(), (Strings{"enter Block", "enter Off", "enter Trip", "enter Quiet"}));
  EXPECT_EQ(blockLog->Take(), Strings{"enter Gate"});
  ASSERT_NE(actor->added, nullptr);
  EXPECT_EQ(actor->added->Take(), Strings{"enter Gate"});
  PhysicsStep();
  EXPECT_EQ(gateLog->Take(), (Strings{"stay Block", "stay Trip", "stay Quiet"}));
}

// In one step one body stays in the gate, one leaves it and one comes in: each is heard for what
// it did, the enters and stays in the order of the pairs, then the exits.
TEST_F(TriggerTest, AStayAnEnterAndAnExitInOneStep) {
  auto body = [&](const char* name, Vec3 at) {
    GameObject* g = Make(name, at);
    Shape<SphereCollider>(g)->radius = 0.2f;
    g->AddComponent<Rigidbody>()->isKinematic = true;
    return g;
  };
  body("Stayer", {0, 0, 0});
  GameObject* leaver = body("Leaver", {0.5f, 0, 0});
  GameObject* newcomer = body("Newcomer", {5, 0, 0});
  PhysicsStep();
  EXPECT_EQ(gateLog->Take(), (Strings{"enter Stayer", "enter Leaver"}));
  leaver->transform().SetPosition({-5, 0, 0});
  newcomer->transform().SetPosition({-0.5f, 0, 0});
  PhysicsStep();
  EXPECT_EQ(gateLog->Take(), (Strings{"stay Stayer", "enter Newcomer", "exit Leaver"}));
  PhysicsStep();
  EXPECT_EQ(gateLog->Take(), (Strings{"stay Stayer", "stay Newcomer"}));
}

// An object nobody listened on starts hearing at the step a listener joins it.
TEST_F(TriggerTest, AListenerJoiningAnObjectInsideATriggerHearsItsNextStay) {
  GameObject* quiet = Make("Quiet", {0, 0, 0});
  Shape<SphereCollider>(quiet)->radius = 0.2f;
  quiet->AddComponent<Rigidbody>()->isKinematic = true;
  PhysicsStep();
  PhysicsStep();
  EXPECT_EQ(gateLog->Take(), (Strings{"enter Quiet", "stay Quiet"}));
  auto* log = quiet->AddComponent<ContactLog>();
  PhysicsStep();
  EXPECT_EQ(log->Take(), Strings{"stay Gate"});
  EXPECT_EQ(gateLog->Take(), Strings{"stay Quiet"});
}

TEST_F(TriggerTest, TwoStaticShapesNeverReport) {
  GameObject* wall = Make("Wall", {0, 0, 0});
  Shape<BoxCollider>(wall);
  PhysicsStep();
  EXPECT_EQ(gateLog->Take(), Strings{});
}

// A missile (a trigger on a body) entering a trigger volume is reported on both sides; two
// static triggers overlapping stay silent, and the pair is reported once.
TEST_F(TriggerTest, ATriggerOnABodyReportsOtherTriggers) {
  GameObject* head = Make("Head", {0, 0, 0});
  Shape<SphereCollider>(head, true);
  auto* headLog = head->AddComponent<ContactLog>();
  PhysicsStep();
  EXPECT_EQ(gateLog->Take(), Strings{}) << "two static triggers never report each other";
  EXPECT_EQ(headLog->Take(), Strings{});

  GameObject* missile = Make("Missile", {0, 0, 0});
  Shape<SphereCollider>(missile, true)->radius = 0.2f;
  missile->AddComponent<Rigidbody>()->isKinematic = true;
  auto* missileLog = missile->AddComponent<ContactLog>();
  PhysicsStep();
  EXPECT_EQ(headLog->Take(), Strings{"enter Missile"});
  EXPECT_EQ(gateLog->Take(), Strings{"enter Missile"});
  Strings heard = missileLog->Take();
  std::sort(heard.begin(), heard.end());
  EXPECT_EQ(heard, (Strings{"enter Gate", "enter Head"})) << "each pair once";
}

// An earlier callback of the same step switching an object off, or disabling a collider,
// means the later callbacks of that step do not reach it.
TEST_F(TriggerTest, SwitchedOffInAnEarlierCallbackHearsNoMore) {
  struct Case {
    const char* what;
    bool disableCollider;
  };
  for (Case c : {Case{"object off", false}, Case{"collider off", true}}) {
    SCOPED_TRACE(c.what);
    GameObject* second = Make(std::string("Second ") + c.what, {1.5f, 0, 0});
    BoxCollider* secondShape = Shape<BoxCollider>(second, true);
    secondShape->size = {2, 2, 2};
    auto* secondLog = second->AddComponent<ContactLog>();
    // Both the gate and the second gate see the block enter in one step; whoever hears it
    // first switches the other off.
    auto* off1 = gate->AddComponent<SwitchesOff>();
    auto* off2 = second->AddComponent<SwitchesOff>();
    if (c.disableCollider) {
      off1->collider = secondShape;
      off2->collider = gate->GetComponent<Collider>();
    } else {
      off1->target = second;
      off2->target = gate;
    }
    block->transform().SetPosition({0.75f, 0, 0});
    PhysicsStep();
    size_t heard = gateLog->Take().size() + secondLog->Take().size();
    EXPECT_EQ(heard, 1u) << "the one switched off first hears nothing";
    Strings b = blockLog->Take();
    EXPECT_EQ(b.size(), 1u) << "nor is the block told about it";
    // Put the world back for the next case.
    engine.Destroy(second);
    engine.Destroy(off1);
    block->transform().SetPosition({-5, 0, 0});
    gate->SetActive(true);
    gate->GetComponent<Collider>()->SetEnabled(true);
    PhysicsStep();
    PhysicsStep();
    gateLog->Take();
    blockLog->Take();
  }
}

// A ball dropped from 5 m hits the ground at about sqrt(2 g h).
TEST_F(PhysicsTest, ContactReportsImpactSpeedNormalAndPart) {
  GameObject* ground = Make("Ground", {0, -0.5f, 0});
  Shape<BoxCollider>(ground)->size = {20, 1, 20};
  auto* groundLog = ground->AddComponent<ContactLog>();
  GameObject* ball = Make("Ball", {0, 5.5f, 0});
  Shape<SphereCollider>(ball);
  auto* rb = ball->AddComponent<Rigidbody>();
  auto* ballLog = ball->AddComponent<ContactLog>();
  for (int i = 0; i < 120 && ballLog->collisions.empty(); ++i) PhysicsStep();
  ASSERT_EQ(ballLog->collisions.size(), 1u);
  ASSERT_EQ(groundLog->collisions.size(), 1u);
  const Collision& c = ballLog->collisions[0];
  float expected = std::sqrt(2 * 9.81f * 5.0f);
  EXPECT_NEAR(c.relativeVelocity.Magnitude(), expected, 0.5f);
  EXPECT_EQ(c.gameObject, ground);
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_GT(c.normal.y, 0.9f);  // points from the ground up at the ball
  EXPECT_NEAR(c.point.y, 0.0f, 0.1f);
  const Collision& g = groundLog->collisions[0];
  EXPECT_EQ(g.gameObject, ball);
  EXPECT_EQ(g.rigidbody, rb);
  EXPECT_LT(g.normal.y, -0.9f);
  EXPECT_NEAR((g.relativeVelocity + c.relativeVelocity).Magnitude(), 0.0f, 1e-4f);

  // Lifted away it parts once.
  ballLog->Take();
  rb->isKinematic = true;
  ball->transform().SetPosition({0, 10, 0});
  PhysicsStep();
  PhysicsStep();
  EXPECT_EQ(ballLog->Take(), Strings{"part Ground"});
}

}  // namespace
}  // namespace ish::test

namespace ish::test {
namespace {

// Still shapes rest with sleeping bodies (Bullet tests neither pair); a still trigger moved by
// code, or a new one, still hears a sleeper it comes to overlap, goes on hearing it, and hears it
// leave when moved off.
TEST_F(PhysicsTest, AStillTriggerMovedOntoASleepingBodyHearsIt) {
  Shape<BoxCollider>(Make("Ground", {0, -0.5f, 0}))->size = {40, 1, 40};
  GameObject* crate = Make("Crate", {0, 0.5f, 0});
  Shape<BoxCollider>(crate);
  auto* rb = crate->AddComponent<Rigidbody>();
  for (int i = 0; i < 200; ++i) PhysicsStep();
  ASSERT_TRUE(rb->IsSleeping());
  GameObject* zone = Make("Zone", {10, 0.5f, 0});
  Shape<BoxCollider>(zone, true)->size = {2, 2, 2};
  auto* zoneLog = zone->AddComponent<ContactLog>();
  PhysicsStep();
  PhysicsStep();
  EXPECT_EQ(zoneLog->Take(), Strings{});
  zone->transform().SetPosition({0.5f, 0.5f, 0});
  PhysicsStep();
  PhysicsStep();
  PhysicsStep();
  EXPECT_EQ(zoneLog->Take(), (Strings{"enter Crate", "stay Crate", "stay Crate"}));
  EXPECT_TRUE(rb->IsSleeping());
  zone->transform().SetPosition({10, 0.5f, 0});
  PhysicsStep();
  EXPECT_EQ(zoneLog->Take(), Strings{"exit Crate"});
  // One made where the sleeper lies hears it at its first step.
  GameObject* fresh = Make("Fresh", {0, 0.5f, 0.5f});
  auto* freshLog = fresh->AddComponent<ContactLog>();
  Shape<BoxCollider>(fresh, true);
  PhysicsStep();
  PhysicsStep();
  EXPECT_EQ(freshLog->Take(), (Strings{"enter Crate", "stay Crate"}));
  EXPECT_TRUE(rb->IsSleeping());
}

}  // namespace
}  // namespace ish::test

namespace ish::test {
namespace {

// A trigger riding on a body keeps its box only while it stays where it is. Thrown through a
// wall in one step (or swung through it), it leaves a deep point of the step's pair test behind
// in the manifold, met where the step began; the wall is left all the same.
TEST_F(PhysicsTest, ATriggerRidingOnAFastBodyLeavesAWallItPassedThrough) {
  Shape<BoxCollider>(Make("Wall", {0, 0, 0}))->size = {4, 4, 0.2f};
  struct Case {
    const char* what;
    Vec3 tipAt;  // on the body, which is at the origin's side of the wall
    std::function<void(Rigidbody& rb)> throwIt;
  };
  const Case cases[] = {
      {"thrown", {0, 0, 0}, [](Rigidbody& rb) { rb.velocity = {0, 0, 60}; }},
      {"swung", {0, 0, 1}, [](Rigidbody& rb) { rb.angularVelocity = {0, 120, 0}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* thrower = Make("Thrower", Vec3{0, 0, -0.25f} - c.tipAt);
    auto* rb = thrower->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->angularDrag = 0;
    GameObject* tip = Make("Tip", {0, 0, -0.25f});
    tip->transform().SetParent(&thrower->transform());
    Shape<SphereCollider>(tip, true)->radius = 0.2f;
    auto* log = tip->AddComponent<ContactLog>();
    PhysicsStep();
    PhysicsStep();
    PhysicsStep();
    EXPECT_EQ(log->Take(), (Strings{"enter Wall", "stay Wall", "stay Wall"}));
    c.throwIt(*rb);
    PhysicsStep();
    EXPECT_GT(std::fabs(tip->transform().position().z + 0.25f), 0.6f) << "it moved well clear";
    EXPECT_EQ(log->Take(), Strings{"exit Wall"});
    engine.Destroy(thrower);
    PhysicsStep();
  }
}

// A trigger handed from one body to another while it overlaps the second's shape stops hearing
// it (a body's own shapes are not reported), and hears it again handed back.
TEST_F(PhysicsTest, AnOverlapFollowsATriggerHandedBetweenBodies) {
  GameObject* carrier = Make("Carrier", {-5, 0, 0});
  carrier->AddComponent<Rigidbody>()->isKinematic = true;
  GameObject* truck = Make("Truck", {0, 0, 0});
  truck->AddComponent<Rigidbody>()->isKinematic = true;
  Shape<BoxCollider>(truck)->size = {2, 2, 2};
  GameObject* tip = Make("Tip", {0, 0, 0});
  tip->transform().SetParent(&carrier->transform());
  Shape<SphereCollider>(tip, true)->radius = 0.5f;
  auto* log = tip->AddComponent<ContactLog>();
  PhysicsStep();
  PhysicsStep();
  EXPECT_EQ(log->Take(), (Strings{"enter Truck", "stay Truck"}));
  tip->transform().SetParent(&truck->transform());
  PhysicsStep();
  PhysicsStep();
  EXPECT_EQ(log->Take(), Strings{"exit Truck"});
  tip->transform().SetParent(&carrier->transform());
  PhysicsStep();
  EXPECT_EQ(log->Take(), Strings{"enter Truck"});
}

// A still trigger follows whatever moves it: a parent moved, turned or scaled, a local value
// written directly, or a new parent under the same local values.
TEST_F(PhysicsTest, AStillTriggerFollowsEveryWayItIsMoved) {
  GameObject* block = Make("Block", {10, 0, 0});
  Shape<BoxCollider>(block);
  block->AddComponent<Rigidbody>()->isKinematic = true;
  // Two triggers share a holder (itself under a root): what moves the holder or the root moves
  // both, what moves one moves only that one.
  struct Case {
    const char* what;
    Vec3 local;  // of the triggers under their holder at the origin
    std::function<void(GameObject* zone, GameObject* holder, GameObject* other)> move;
    bool both;
  };
  const Case cases[] = {
      {"holder moved", {0, 0, 0}, [](GameObject*, GameObject* h, GameObject*) { h->transform().localPosition = {10, 0, 0}; }, true},
      {"holder turned", {-10, 0, 0},
       [](GameObject*, GameObject* h, GameObject*) { h->transform().localRotation = Quat::Euler({0, 180, 0}); }, true},
      {"holder scaled", {5, 0, 0}, [](GameObject*, GameObject* h, GameObject*) { h->transform().localScale = {2, 2, 2}; }, true},
      {"root moved", {0, 0, 0},
       [](GameObject*, GameObject* h, GameObject*) { h->transform().parent()->localPosition = {10, 0, 0}; }, true},
      {"local written", {0, 0, 0}, [](GameObject* z, GameObject*, GameObject*) { z->transform().localPosition = {10, 0, 0}; }, false},
      {"new parent", {0, 0, 0},
       [](GameObject* z, GameObject*, GameObject* o) { z->transform().SetParent(&o->transform(), false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* root = Make("Root", {0, 0, 0});
    GameObject* holder = Make("Holder", {0, 0, 0});
    holder->transform().SetParent(&root->transform(), false);
    GameObject* other = Make("Other", {10, 0, 0});
    GameObject* zones[2];
    ContactLog* logs[2];
    for (int k = 0; k < 2; ++k) {
      zones[k] = Make(k == 0 ? "Zone" : "Sibling", {0, 0, 0});
      zones[k]->transform().SetParent(&holder->transform(), false);
      zones[k]->transform().localPosition = c.local;
      Shape<BoxCollider>(zones[k], true);
      logs[k] = zones[k]->AddComponent<ContactLog>();
    }
    PhysicsStep();
    PhysicsStep();
    EXPECT_EQ(logs[0]->Take(), Strings{});
    c.move(zones[0], holder, other);
    PhysicsStep();
    PhysicsStep();
    EXPECT_EQ(logs[0]->Take(), (Strings{"enter Block", "stay Block"}));
    EXPECT_EQ(logs[1]->Take(), c.both ? (Strings{"enter Block", "stay Block"}) : Strings{});
    engine.Destroy(root);
    engine.Destroy(other);
    PhysicsStep();
  }
}

}  // namespace
}  // namespace ish::test
