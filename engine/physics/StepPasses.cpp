/*
 * Replaces passes of Bullet's world step with ones that skip work whose result is already known,
 * and hands a pass back to Bullet when its settings or contents call for more.
 * calculateSimulationIslands decides who handles the islands and leaves the answer in ownIslands_,
 * which solveConstraints reads, so it must run first in a step. Adding and removing bodies keeps
 * stillBodies_ up to date for saveKinematicState, while turned_ carries each slot's last rotation
 * and inertia from one integrateTransforms to the next.
 */
#include "engine/physics/StepPasses.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <cstring>

namespace ish {

void StepPasses::predictUnconstraintMotion(btScalar timeStep) {
  const bool swept = getDispatchInfo().m_useContinuous;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
    if (body->getLinearDamping() != 0 || body->getAngularDamping() != 0) body->applyDamping(timeStep);
    // The predicted pose is stored only for continuous collision; the plain path of
    // integrateTransforms starts from the world transform and works out its own.
    if (swept) body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
  }
}

void StepPasses::createPredictiveContacts(btScalar timeStep) {
  // Bullet's pass sets each body's hit fraction to 1 first, so it may be set on the way.
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    body->setHitFraction(1);
    // One body with a motion threshold sends the whole pass to Bullet, which starts over from the
    // first body.
    if (body->getCcdSquareMotionThreshold() != 0) {
      btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
      return;
    }
  }
  // Last step's predictive manifolds must still go: any left behind would make
  // calculateSimulationIslands fall back to Bullet.
  releasePredictiveContacts();
}

void StepPasses::Track(btRigidBody* body) {
  // Runs after Bullet's add, because Bullet leaves a body without a shape out of the world. The
  // search keeps a body added twice from being listed twice.
  if (body->isStaticObject() && body->isInWorld() && stillBodies_.findLinearSearch(body) == stillBodies_.size())
    stillBodies_.push_back(body);
}

void StepPasses::addRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::addRigidBody(body);
  Track(body);
}

void StepPasses::addRigidBody(btRigidBody* body, int group, int mask) {
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  Track(body);
}

void StepPasses::removeRigidBody(btRigidBody* body) {
  // Dropped from the list first, so no later pass reaches a removed body through it. A body that
  // was not listed changes nothing.
  stillBodies_.remove(body);
  btDiscreteDynamicsWorld::removeRigidBody(body);
}

void StepPasses::saveKinematicState(btScalar timeStep) {
  for (int i = 0; i < stillBodies_.size(); ++i) {
    btRigidBody& body = *stillBodies_[i];
    // The kinematic flag is tested every step, so a static body made kinematic after it was added
    // is still picked up.
    if (!body.isKinematicObject() || body.getActivationState() == ISLAND_SLEEPING) continue;
    const btTransform& from = body.getInterpolationWorldTransform();
    const btTransform& to = body.getWorldTransform();
    // Bullet's version is needed when the step is zero (the sum below divides by it), when a
    // motion state may supply a new pose, or when the pose changed. Equal bytes mean no turn,
    // hence zero spin.
    if (timeStep == btScalar(0) || body.getMotionState() || std::memcmp(&from, &to, sizeof from) != 0) {
      body.saveKinematicState(timeStep);
      continue;
    }
    // Bullet's sum for the velocity (zero for any finite place).
    const btVector3 velocity = (to.getOrigin() - from.getOrigin()) / timeStep;
    const btVector3 still(0, 0, 0);
    body.setLinearVelocity(velocity);
    body.setAngularVelocity(still);
    body.setInterpolationLinearVelocity(velocity);
    body.setInterpolationAngularVelocity(still);
  }
}

void StepPasses::calculateSimulationIslands() {
  // Joints and predictive contacts also tie bodies together, so either one leaves the islands to
  // Bullet.
  ownIslands_ = !m_constraints.size() && !m_predictiveManifolds.size() && getSimulationIslandManager()->getSplitIslands() &&
                !getDispatchInfo().m_deterministicOverlappingPairs;
  if (!ownIslands_) {
    btDiscreteDynamicsWorld::calculateSimulationIslands();
    return;
  }
  islands_.Find(*this);
}

void StepPasses::solveConstraints(btContactSolverInfo& info) {
  // Joints are checked again in case one was added since the islands were found.
  if (!ownIslands_ || m_constraints.size()) {
    btDiscreteDynamicsWorld::solveConstraints(info);
    return;
  }
  m_sortedConstraints.resize(0);
  m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
  islands_.Solve(*this, *m_constraintSolver, info, getDebugDrawer());
  m_constraintSolver->allSolved(info, getDebugDrawer());
}

void StepPasses::synchronizeMotionStates() {
  if (m_synchronizeAllMotionStates) {
    btDiscreteDynamicsWorld::synchronizeMotionStates();
    return;
  }
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isActive() && body->getMotionState()) synchronizeSingleMotionState(body);
  }
}

namespace {
// setActivationState, left out where it would write the state the body has.
inline void SetState(btRigidBody& body, int state) {
  if (body.getActivationState() != state) body.setActivationState(state);
}
}  // namespace

void StepPasses::updateActivationState(btScalar timeStep) {
  // wantsSleeping's switches, which nothing in the pass changes.
  const btScalar sleepAfter = gDeactivationTime;
  const bool neverSleep = gDisableDeactivation || sleepAfter == btScalar(0.);
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (!body) continue;
    // This can change the activation state as well as the timer, so the state is read only
    // afterwards.
    body->updateDeactivation(timeStep);
    const int state = body->getActivationState();
    // The timer must pass the limit: with sleepAfter at 2, a body at rest for exactly 2 seconds
    // stays awake. One already asleep or waiting to sleep qualifies whatever its timer says.
    const bool wantsSleeping = state != DISABLE_DEACTIVATION && !neverSleep &&
                               (state == ISLAND_SLEEPING || state == WANTS_DEACTIVATION || body->getDeactivationTime() > sleepAfter);
    if (wantsSleeping) {
      if (body->isStaticOrKinematicObject()) {
        SetState(*body, ISLAND_SLEEPING);
      } else {
        // A moving body only asks for sleep here, since its whole island has to agree; static and
        // kinematic ones sleep at once.
        if (body->getActivationState() == ACTIVE_TAG) body->setActivationState(WANTS_DEACTIVATION);
        if (body->getActivationState() == ISLAND_SLEEPING) {
          body->setAngularVelocity(btVector3(0, 0, 0));
          body->setLinearVelocity(btVector3(0, 0, 0));
        }
      }
    } else if (body->getActivationState() != DISABLE_DEACTIVATION) {
      SetState(*body, ACTIVE_TAG);
    }
  }
}

void StepPasses::integrateTransforms(btScalar timeStep) {
  if (getDispatchInfo().m_useContinuous || m_applySpeculativeContactRestitution) {
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    return;
  }
  btTransform predicted;
  // Slots go by index, so after a removal one may hold another body's values; last.body guards the
  // inertia against that.
  turned_.resize(m_nonStaticRigidBodies.size());
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    body->setHitFraction(1.f);
    if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
    const btTransform& now = body->getWorldTransform();
    const btVector3& spin = body->getAngularVelocity();
    Turned& last = turned_[i];
    bool sameBasis;  // as the last inertia sum's
    // (A slot with no body yet holds no turn.)
    if (last.body && std::memcmp(&last.spin, &spin, sizeof(btScalar) * 3) == 0 &&
        std::memcmp(&last.step, &timeStep, sizeof timeStep) == 0 && std::memcmp(&last.from, &now.getBasis(), sizeof last.from) == 0) {
      predicted.setOrigin(now.getOrigin() + body->getLinearVelocity() * timeStep);  // integrateTransform's sum
      predicted.setBasis(last.basis);
      sameBasis = true;
    } else {
      btTransformUtil::integrateTransform(now, body->getLinearVelocity(), spin, timeStep, predicted);
      sameBasis = std::memcmp(&last.basis, &predicted.getBasis(), sizeof last.basis) == 0;
      last.from = now.getBasis();
      last.spin = spin;
      last.step = timeStep;
    }
    const btMatrix3x3& inertia = body->getInvInertiaTensorWorld();
    // World inertia comes from the basis and the local diagonal. The held sum stands only if both
    // match, for the same body, and nothing has since overwritten the body's tensor.
    if (last.body != body || !sameBasis || std::memcmp(&last.local, &body->getInvInertiaDiagLocal(), sizeof last.local) != 0 ||
        std::memcmp(&last.inertia, &inertia, sizeof last.inertia) != 0) {
      body->proceedToTransform(predicted);
      last.body = body;
      last.basis = predicted.getBasis();
      last.local = body->getInvInertiaDiagLocal();
      last.inertia = body->getInvInertiaTensorWorld();
      continue;
    }
    // proceedToTransform but for its inertia sum, whose inputs are those of the sum it holds.
    // Written in place, as Bullet does, so the body's update count stays Bullet's.
    body->getInterpolationWorldTransform() = predicted;
    const_cast<btVector3&>(body->getInterpolationLinearVelocity()) = body->getLinearVelocity();
    const_cast<btVector3&>(body->getInterpolationAngularVelocity()) = body->getAngularVelocity();
    body->getWorldTransform() = predicted;
  }
}

}  // namespace ish
