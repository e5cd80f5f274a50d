#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/SolverRows.h"
#include "engine/physics/StepPasses.h"

namespace ish::test {
namespace {

bool SameBits(const btVector3& x, const btVector3& y) { return std::memcmp(x.m_floats, y.m_floats, 3 * sizeof(btScalar)) == 0; }

struct KinematicWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  StepPasses world{&dispatcher, &broadphase, &solver, &config};
  btSphereShape shape{0.5f};
  std::unique_ptr<btRigidBody> bodies[2];

  KinematicWorld() {
    for (auto& body : bodies) {
      body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &shape));
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(body.get());
    }
  }
  ~KinematicWorld() {
    for (auto& body : bodies) world.removeRigidBody(body.get());
  }
};

// A kinematic body left where it is has no velocity at all (Bullet's sum through the basis
// times its inverse and an arc cosine gives the same for a pose made from a turn, but only up
// to its rounding); one moved and turned still gets Bullet's velocities to the bit.
TEST(StepPasses, KinematicBodyLeftInPlaceIsStillAndAMovedOneGetsBulletsVelocities) {
  const btScalar dt = btScalar(1) / 60;
  const btVector3 axis = btVector3(0.3f, 1, 0.2f).normalized();
  const btTransform turned(btQuaternion(axis, 2.1f), btVector3(3, 1, -7));
  const btTransform later(btQuaternion(axis, 2.15f), btVector3(3.1f, 1, -7.05f));
  btVector3 movedLinear, movedSpin;
  btTransformUtil::calculateVelocity(turned, later, dt, movedLinear, movedSpin);

  KinematicWorld w;
  btRigidBody& left = *w.bodies[0];
  btRigidBody& moved = *w.bodies[1];
  for (btRigidBody* body : {&left, &moved}) {
    body->setWorldTransform(turned);
    body->setInterpolationWorldTransform(turned);
    body->setLinearVelocity(btVector3(5, 5, 5));  // what a step would write over
    body->setAngularVelocity(btVector3(5, 5, 5));
  }
  moved.setWorldTransform(later);
  w.world.stepSimulation(dt, 1, dt);

  const btVector3 zero(0, 0, 0);
  EXPECT_TRUE(SameBits(left.getLinearVelocity(), zero));
  EXPECT_TRUE(SameBits(left.getAngularVelocity(), zero));
  EXPECT_TRUE(SameBits(left.getInterpolationAngularVelocity(), zero));
  EXPECT_TRUE(SameBits(moved.getLinearVelocity(), movedLinear));
  EXPECT_TRUE(SameBits(moved.getAngularVelocity(), movedSpin));
  EXPECT_TRUE(SameBits(moved.getInterpolationAngularVelocity(), movedSpin));
  EXPECT_EQ(std::memcmp(&moved.getInterpolationWorldTransform(), &moved.getWorldTransform(), sizeof(btTransform)), 0);
}

// A small world stepped by our passes and solver and by Bullet's own world the same way: boxes falling
// on the ground and on each other, a pile that falls asleep as a whole, a kinematic box driven
// into it later (which wakes it), and a body with no contact response. Every body's pose,
// velocity and activation state is Bullet's at every step, islands solved in one batch or
// one by one. A box held from turning is later spun, stopped, turned from outside and stepped
// with other step lengths, each of which its next turn must follow.
TEST(StepPasses, StepsAWorldExactlyAsBulletsOwn) {
  struct World {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    btBoxShape groundShape{btVector3(30, 1, 30)};
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    World(bool ours, int batch, bool swept) {
      if (ours) {
        solver = std::make_unique<RowSolver>();
        world = std::make_unique<StepPasses>(&dispatcher, &broadphase, solver.get(), &config);
      } else {
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, solver.get(), &config);
      }
      world->getSolverInfo().m_minimumSolverBatchSize = batch;
      world->getDispatchInfo().m_useContinuous = swept;
      Add(0, &groundShape, btVector3(0, -1, 0), 0);
      for (int i = 0; i < 3; ++i) Add(1, &box, btVector3(0.1f * i, 0.6f + 1.05f * i, 0), 0.2f * i);  // a pile
      Add(2, &box, btVector3(6, 3, 0), 0.7f);                                                   // alone
      Add(1, &box, btVector3(6.2f, 5, 0.3f), 0.1f)->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
      btRigidBody* pusher = Add(0, &box, btVector3(-4, 0.5f, 0), 0);
      pusher->setCollisionFlags(pusher->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      pusher->setActivationState(DISABLE_DEACTIVATION);
      Add(3, &box, btVector3(-10, 2, 5), 0.4f)->setLinearVelocity(btVector3(2, 0, -1));
    }
    ~World() {
      for (auto& body : bodies) world->removeRigidBody(body.get());
    }
    btRigidBody* Add(btScalar mass, btCollisionShape* shape, const btVector3& at, btScalar turn) {
      btVector3 inertia(0, 0, 0);
      if (mass > 0) shape->calculateLocalInertia(mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
      info.m_startWorldTransform = btTransform(btQuaternion(btVector3(0, 1, 0), turn), at);
      bodies.push_back(std::make_unique<btRigidBody>(info));
      world->addRigidBody(bodies.back().get());
      return bodies.back().get();
    }
  };
  for (auto [batch, swept] : {std::pair{128, true}, std::pair{1, true}, std::pair{128, false}}) {
    SCOPED_TRACE(testing::Message() << "batch " << batch << (swept ? " swept" : ""));
    World ours(true, batch, swept), theirs(false, batch, swept);
    const btScalar dt = btScalar(1) / 60;
    int slept = 0, woke = 0;
    for (int step = 0; step < 600; ++step) {
      if (step >= 300)  // the kinematic box is driven into the pile once it sleeps
        for (World* w : {&ours, &theirs}) {
          btRigidBody& pusher = *w->bodies[6];
          btTransform t = pusher.getWorldTransform();
          t.getOrigin() += btVector3(0.02f, 0, 0);
          pusher.setWorldTransform(t);
        }
      for (World* w : {&ours, &theirs}) {
        if (step == 150) {  // new inertia for the lone box, held from turning
          btRigidBody& lone = *w->bodies[4];
          lone.setAngularFactor(0);
          lone.setAngularVelocity(btVector3(0, 0, 0));
          lone.setInvInertiaDiagLocal(btVector3(3, 1.5f, 2));
          lone.setFlags(lone.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);  // a spin given it stays
          lone.activate(true);
        }
        if (step == 200) {  // the sliding box set to a new turn without its inertia made again
          btRigidBody& slider = *w->bodies[7];
          slider.setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), 1.2f), slider.getWorldTransform().getOrigin()));
          slider.activate(true);
        }
        btRigidBody& lone = *w->bodies[4];
        if (step == 230) lone.setAngularVelocity(btVector3(0, 0.5f, 0));  // nothing but this turns it
        if (step == 240) lone.setAngularVelocity(btVector3(0, 0, 0));
        if (step == 250 || (step >= 256 && step < 260)) {  // the same turn and spin again, the step length changed
          lone.setWorldTransform(btTransform(btQuaternion(btVector3(1, 0, 0), 0.4f), lone.getWorldTransform().getOrigin()));
          if (step >= 256) lone.setAngularVelocity(btVector3(0, 0.5f, 0));
        }
        if (step == 230 || step == 240 || step == 250 || step == 256) lone.activate(true);
      }
      const btScalar length = step >= 258 && step < 262 ? btScalar(1) / 30 : dt;
      ours.world->stepSimulation(length, 1, length);
      theirs.world->stepSimulation(length, 1, length);
      for (size_t i = 0; i < ours.bodies.size(); ++i) {
        const btRigidBody& x = *ours.bodies[i];
        const btRigidBody& y = *theirs.bodies[i];
        ASSERT_EQ(std::memcmp(&x.getWorldTransform(), &y.getWorldTransform(), sizeof(btTransform)), 0)
            << "body " << i << " at step " << step;
        ASSERT_TRUE(SameBits(x.getLinearVelocity(), y.getLinearVelocity()) &&
                    SameBits(x.getAngularVelocity(), y.getAngularVelocity()))
            << "body " << i << " at step " << step;
        ASSERT_EQ(x.getActivationState(), y.getActivationState()) << "body " << i << " at step " << step;
        ASSERT_EQ(std::memcmp(&x.getInvInertiaTensorWorld(), &y.getInvInertiaTensorWorld(), sizeof(btMatrix3x3)), 0)
            << "body " << i << " at step " << step;
        ASSERT_TRUE(SameBits(x.getInterpolationLinearVelocity(), y.getInterpolationLinearVelocity()) &&
                    SameBits(x.getInterpolationAngularVelocity(), y.getInterpolationAngularVelocity()))
            << "body " << i << " at step " << step;
      }
      const int pile = ours.bodies[1]->getActivationState();
      slept += step < 300 && pile == ISLAND_SLEEPING;
      woke += step >= 300 && slept && pile == ACTIVE_TAG;
    }
    EXPECT_GT(slept, 0);  // the pile fell asleep
    EXPECT_GT(woke, 0);   // and the kinematic box woke it
  }
}

}  // namespace
}  // namespace ish::test
