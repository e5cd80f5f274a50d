#include <gtest/gtest.h>

#include <cstring>
#include <memory>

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

}  // namespace
}  // namespace ish::test
