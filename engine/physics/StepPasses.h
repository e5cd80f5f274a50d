#pragma once
// Private to the physics module: Bullet's dynamics world with its per-step passes over the
// bodies trimmed to the bodies they can change. Every answer is Bullet's own.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/Islands.h"

namespace ish {

class StepPasses : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;

 protected:
  // The predicted pose of a dynamic body is only read to widen its box for swept contacts, and
  // a sleeper's only while it is awake (it is predicted again in the step it wakes): only
  // bodies awake are predicted, and none when boxes are not widened. Zero damping is left alone.
  void predictUnconstraintMotion(btScalar timeStep) override;
  // The predicted poses were only wanted for swept (continuous) contacts: without a body
  // asking for them, nothing is predicted.
  void createPredictiveContacts(btScalar timeStep) override;
  // Bullet walks every object, static shapes too, to find the kinematic bodies (which it
  // counts as static, having no mass): the bodies it counts as static are listed apart.
  // A body still at the pose of the last step has no velocity: Bullet's sum for its turn (the
  // basis times its inverse, made a quaternion, and an arc cosine) is zero then but for
  // rounding, and is left out.
  void saveKinematicState(btScalar timeStep) override;
  // Islands without joints or swept contacts are found and solved by Islands (same results,
  // without Bullet's general sort of every moving body at each step); any other goes to Bullet.
  void calculateSimulationIslands() override;
  // Bullet's integration of each awake body, its step (btTransformUtil's, as
  // predictIntegratedTransform calls it) in place of a call; swept motion goes to Bullet's.
  // Most bodies do not turn (their basis comes out bit for bit the same): their world inverse
  // inertia is not made again from the same inputs. The new basis depends on nothing but the
  // basis, the spin and the step, and most bodies have no spin at all: one whose three are
  // those of its last step takes that step's basis rather than the quaternion round trip.
  void integrateTransforms(btScalar timeStep) override;
  // Bullet's countdown to sleep of each moving body, without its call to set a state the body
  // already has (an awake body is set awake again at every step).
  void updateActivationState(btScalar timeStep) override;

 public:
  void solveConstraints(btContactSolverInfo& info) override;
  // Only a body with a motion state has anything to be told: the others are not visited.
  void synchronizeMotionStates() override;

 private:
  void Track(btRigidBody* body);
  btAlignedObjectArray<btRigidBody*> stillBodies_;
  Islands islands_;
  bool ownIslands_ = false;  // this step's islands were found by islands_
  // By place in the moving bodies: the inputs and result of each one's last turn and inertia
  // sum (basis is both the turn's result and the inertia sum's input).
  struct Turned {
    const btRigidBody* body = nullptr;
    btMatrix3x3 from{0, 0, 0, 0, 0, 0, 0, 0, 0};
    btVector3 spin{0, 0, 0};
    btScalar step = 0;
    btMatrix3x3 basis{0, 0, 0, 0, 0, 0, 0, 0, 0};
    btVector3 local{0, 0, 0};
    btMatrix3x3 inertia{0, 0, 0, 0, 0, 0, 0, 0, 0};
  };
  btAlignedObjectArray<Turned> turned_;
};

}  // namespace ish
