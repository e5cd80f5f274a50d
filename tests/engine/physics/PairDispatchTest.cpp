#include <gtest/gtest.h>

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/PairDispatch.h"

namespace ish::test {
namespace {

// A bare Bullet world: boxes dropped onto the ground, two of them told to ignore each other,
// settling until they sleep, then one woken by a blow. With Bullet's dispatcher or ours.
struct Drop {
  btDefaultCollisionConfiguration config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  btBoxShape groundShape{btVector3(20, 0.5f, 20)}, boxShape{btVector3(0.5f, 0.5f, 0.5f)};
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  explicit Drop(bool ours) {
    dispatcher = ours ? std::make_unique<PairDispatcher>(&config) : std::make_unique<btCollisionDispatcher>(&config);
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, &solver, &config);
    Add(0, groundShape, {0, -0.5f, 0});
    for (int i = 0; i < 4; ++i) Add(1, boxShape, {btScalar(i % 2) * 0.6f, 0.6f + 1.2f * i, btScalar(i / 2) * 0.3f});
    Add(1, boxShape, {4, 3, 0});
    Add(1, boxShape, {4.2f, 0.6f, 0.1f});
    bodies[5]->setIgnoreCollisionCheck(bodies[6].get(), true);  // falls through it
    bodies[6]->setIgnoreCollisionCheck(bodies[5].get(), true);
  }
  void Add(btScalar mass, btCollisionShape& shape, btVector3 at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world->addRigidBody(bodies.back().get());
  }
  ~Drop() {
    for (auto& b : bodies) world->removeRigidBody(b.get());
  }
};

// The pairs are met as Bullet's own pass meets them: the same poses to the bit, the same
// manifolds and points (aged alike, so sleepers' pairs are left alone alike), step by step.
TEST(PairDispatch, MeetsEveryPairAsBulletsOwnPassDoes) {
  Drop bullet(false), ours(true);
  int slept = 0;
  for (int step = 0; step < 400; ++step) {
    if (step == 300)
      for (Drop* d : {&bullet, &ours}) {
        d->bodies[2]->activate();
        d->bodies[2]->applyCentralImpulse(btVector3(3, 0, 0));
      }
    bullet.world->stepSimulation(1 / 60.f, 1, 1 / 60.f);
    ours.world->stepSimulation(1 / 60.f, 1, 1 / 60.f);
    for (size_t i = 0; i < bullet.bodies.size(); ++i) {
      const btTransform& a = bullet.bodies[i]->getWorldTransform();
      const btTransform& b = ours.bodies[i]->getWorldTransform();
      ASSERT_EQ(std::memcmp(&a.getOrigin(), &b.getOrigin(), 12), 0) << step << " body " << i;
      ASSERT_EQ(bullet.bodies[i]->getActivationState(), ours.bodies[i]->getActivationState()) << step;
    }
    slept += ours.bodies[1]->getActivationState() == ISLAND_SLEEPING;
    ASSERT_EQ(bullet.dispatcher->getNumManifolds(), ours.dispatcher->getNumManifolds()) << step;
    for (int m = 0; m < bullet.dispatcher->getNumManifolds(); ++m) {
      const btPersistentManifold& x = *bullet.dispatcher->getManifoldByIndexInternal(m);
      const btPersistentManifold& y = *ours.dispatcher->getManifoldByIndexInternal(m);
      ASSERT_EQ(x.getNumContacts(), y.getNumContacts()) << step;
      for (int k = 0; k < x.getNumContacts(); ++k) {
        EXPECT_EQ(x.getContactPoint(k).getLifeTime(), y.getContactPoint(k).getLifeTime()) << step;
        const btScalar dx = x.getContactPoint(k).getDistance(), dy = y.getContactPoint(k).getDistance();
        EXPECT_EQ(std::memcmp(&dx, &dy, sizeof dx), 0) << step;
      }
    }
  }
  EXPECT_GT(slept, 20);  // the stack did fall asleep before the blow
  EXPECT_LT(ours.bodies[5]->getWorldTransform().getOrigin().y(), 0.6f);  // through the box it ignores
}

}  // namespace
}  // namespace ish::test
