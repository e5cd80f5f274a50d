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

}  // namespace
}  // namespace ish::test
