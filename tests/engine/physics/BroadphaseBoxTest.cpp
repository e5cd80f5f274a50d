#include <algorithm>
#include <functional>
#include <set>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/WorldImpl.h"

namespace ish::test {
namespace {

// Every proxy sits once in the stage list its stage names, the lists linked both ways, and a
// kinematic body's broadphase box (boxed where the step found it, which is where it still is)
// is its shape's box grown by the contact threshold, inside the box the tree holds.
void ExpectBroadphaseHolds(PhysicsWorld& world, int step) {
  btDiscreteDynamicsWorld& w = *world.impl().world;
  auto& bp = *static_cast<btDbvtBroadphase*>(w.getBroadphase());
  std::set<btDbvtProxy*> listed;
  for (int k = 0; k <= btDbvtBroadphase::STAGECOUNT; ++k) {
    btDbvtProxy* prev = nullptr;
    for (btDbvtProxy* p = bp.m_stageRoots[k]; p; p = p->links[1]) {
      ASSERT_EQ(p->links[0], prev) << "step " << step;
      ASSERT_EQ(p->stage, k) << "step " << step;
      ASSERT_TRUE(listed.insert(p).second) << "step " << step;
      prev = p;
    }
  }
  const btVector3 grow(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  for (int i = 0; i < w.getNumCollisionObjects(); ++i) {
    btCollisionObject* o = w.getCollisionObjectArray()[i];
    auto* proxy = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
    ASSERT_TRUE(listed.count(proxy)) << "step " << step;
    if (!o->isKinematicObject()) continue;
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    lo -= grow;
    hi += grow;
    for (int a = 0; a < 3; ++a) {
      EXPECT_EQ(proxy->m_aabbMin[a], lo[a]) << "step " << step << " axis " << a;
      EXPECT_EQ(proxy->m_aabbMax[a], hi[a]) << "step " << step << " axis " << a;
    }
    EXPECT_TRUE(proxy->leaf->volume.Contain(btDbvtVolume::FromMM(lo, hi))) << "step " << step;
  }
}

// Bodies that creep inside their fattened boxes, stand still, leave them and jump keep their
// broadphase boxes and stage lists right, and still meet a trigger in the step they reach it.
TEST_F(PhysicsTest, BroadphaseBoxesFollowCreepingStillAndJumpingBodies) {
  Shape<BoxCollider>(Make("Ground", {0, -0.5f, 0}))->size = {60, 1, 60};
  GameObject* gate = Make("Gate", {0, 1, 6});
  Shape<BoxCollider>(gate, true)->size = {2, 2, 2};
  auto* gateLog = gate->AddComponent<ContactLog>();

  GameObject* c = Make("Creeper", {0, 1, 0});
  auto* creeper = c->AddComponent<Rigidbody>();
  creeper->isKinematic = true;
  Shape<SphereCollider>(c)->radius = 0.5f;
  GameObject* s = Make("Still", {5, 1, 0});
  s->AddComponent<Rigidbody>()->isKinematic = true;
  Shape<BoxCollider>(s);
  GameObject* j = Make("Jumper", {-5, 1, 0});
  auto* jumper = j->AddComponent<Rigidbody>();
  jumper->isKinematic = true;
  Shape<CapsuleCollider>(j)->center = {0, 0.5f, 0};
  GameObject* d = Make("Crate", {0, 3, -4});
  d->AddComponent<Rigidbody>();
  Shape<BoxCollider>(d);

  int entered = -1;
  for (int i = 0; i < 150; ++i) {
    creeper->MovePosition(creeper->position() + Vec3{0, 0, 0.04f});  // 2 m/s
    if (i % 40 == 39) jumper->MovePosition(jumper->position() + Vec3{-6, 0, 0});
    PhysicsStep();
    ExpectBroadphaseHolds(world, i);
    if (entered < 0 && !gateLog->heard.empty()) entered = i;
  }
  // The sphere's front reaches the gate's face at z = 5 after 4.5 m of creeping.
  EXPECT_NEAR(entered, 112, 1);
  EXPECT_EQ(gateLog->heard.front(), "enter Creeper");
}

// Whatever moves a body or makes its shape again gives it a new broadphase box, the one of its
// shape where it is, and it meets the trigger it was brought into at once (thrown, when it gets
// there): moved, turned or grown while kinematic, teleported or grown while awake, or thrown.
TEST_F(PhysicsTest, ABodysBroadphaseBoxFollowsEveryWayItMoves) {
  struct Case {
    const char* what;
    bool kinematic;
    Vec3 size;
    std::function<void(Rigidbody& rb)> bring;
    int steps;  // until it meets B
  };
  const Case cases[] = {
      {"moved", true, {1, 1, 1}, [](Rigidbody& rb) { rb.transform().SetPosition(rb.position() + Vec3{6, 0, 0}); }, 1},
      {"turned", true, {0.5f, 0.5f, 13}, [](Rigidbody& rb) { rb.transform().SetRotation(Quat::Euler({0, 90, 0})); }, 1},
      {"grown", true, {1, 1, 1}, [](Rigidbody& rb) { rb.GetComponent<BoxCollider>()->size = {13, 1, 1}; }, 1},
      {"teleported", false, {1, 1, 1}, [](Rigidbody& rb) { rb.transform().SetPosition(rb.position() + Vec3{6, 0, 0}); }, 1},
      {"grown awake", false, {1, 1, 1}, [](Rigidbody& rb) { rb.GetComponent<BoxCollider>()->size = {13, 1, 1}; }, 1},
      {"thrown", false, {1, 1, 1}, [](Rigidbody& rb) { rb.velocity = {30, 0, 0}; }, 10},  // 0.6 m a step
  };
  float z = 0;
  int step = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shape<BoxCollider>(Make("A", {0, 0, z}), true)->size = {2, 2, 2};
    Shape<BoxCollider>(Make("B", {6, 0, z}), true)->size = {2, 2, 2};
    GameObject* g = Make("Body", {0, 0, z});
    auto* rb = g->AddComponent<Rigidbody>();
    rb->isKinematic = c.kinematic;
    rb->useGravity = false;
    Shape<BoxCollider>(g)->size = c.size;
    auto* log = g->AddComponent<ContactLog>();
    z += 30;
    for (int i = 0; i < 5; ++i) {
      PhysicsStep();
      ExpectBroadphaseHolds(world, ++step);
    }
    EXPECT_EQ(log->Take().front(), "enter A");
    log->Take();
    c.bring(*rb);
    for (int i = 0; i < c.steps; ++i) {
      PhysicsStep();
      ExpectBroadphaseHolds(world, ++step);
    }
    const std::vector<std::string> heard = log->Take();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "enter B"), heard.end());
    if (c.steps > 1) continue;
    // Brought there by code, it stays: the step's broadphase box is its shape's where it is.
    const btCollisionObject& o = *rb->record()->body;
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    const btBroadphaseProxy& proxy = *o.getBroadphaseHandle();
    for (int a = 0; a < 3; ++a) {
      EXPECT_EQ(proxy.m_aabbMin[a], lo[a] - gContactBreakingThreshold) << a;
      EXPECT_EQ(proxy.m_aabbMax[a], hi[a] + gContactBreakingThreshold) << a;
    }
  }
}

}  // namespace
}  // namespace ish::test
