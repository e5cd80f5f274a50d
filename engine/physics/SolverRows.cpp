#include "engine/physics/SolverRows.h"

#include <cstring>

namespace ish {

namespace {
// The compiler's own four-wide vectors, so any processor that has them uses them. Bullet's own
// pools do not keep 16-byte alignment in this build: copied in and out, never cast.
using V4 = float __attribute__((vector_size(16)));
using M4 = int __attribute__((vector_size(16)));
static_assert(sizeof(btVector3) == sizeof(V4));
inline V4 Load(const btVector3& v) {
  V4 out;
  std::memcpy(&out, &v, sizeof out);
  return out;
}
inline void Store(btVector3& v, V4 x) { std::memcpy(static_cast<btScalar*>(v), &x, sizeof x); }

// Same sums, in the same order, as btVector3::dot.
inline btScalar Dot(const btVector3& u, const btVector3& v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }

// body.internalApplyImpulse(normal * invMass, angular, impulse): per lane, ((n * m) * i) * f and
// a * (i * g), as there; the fourth lane is zero on both sides.
inline void Apply(btSolverBody& body, const btVector3& normal, const btVector3& angular, btScalar impulse) {
  if (!body.m_originalBody) return;
  const V4 i = reinterpret_cast<V4>(reinterpret_cast<M4>(V4{} + impulse) & M4{-1, -1, -1, 0});
  const V4 dl = ((Load(normal) * Load(body.m_invMass)) * i) * Load(body.m_linearFactor);
  const V4 da = Load(angular) * (i * Load(body.m_angularFactor));
  Store(body.m_deltaLinearVelocity, Load(body.m_deltaLinearVelocity) + dl);
  Store(body.m_deltaAngularVelocity, Load(body.m_deltaAngularVelocity) + da);
}

inline btScalar Wanted(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c) {
  btScalar impulse = c.m_rhs - btScalar(c.m_appliedImpulse) * c.m_cfm;
  const btScalar va = Dot(c.m_contactNormal1, a.m_deltaLinearVelocity) + Dot(c.m_relpos1CrossNormal, a.m_deltaAngularVelocity);
  const btScalar vb = Dot(c.m_contactNormal2, b.m_deltaLinearVelocity) + Dot(c.m_relpos2CrossNormal, b.m_deltaAngularVelocity);
  impulse -= va * c.m_jacDiagABInv;
  impulse -= vb * c.m_jacDiagABInv;
  return impulse;
}
}  // namespace

btScalar SolveRowLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
  btScalar impulse = Wanted(a, b, c);
  const btScalar sum = btScalar(c.m_appliedImpulse) + impulse;
  if (sum < c.m_lowerLimit) {
    impulse = c.m_lowerLimit - c.m_appliedImpulse;
    c.m_appliedImpulse = c.m_lowerLimit;
  } else {
    c.m_appliedImpulse = sum;
  }
  Apply(a, c.m_contactNormal1, c.m_angularComponentA, impulse);
  Apply(b, c.m_contactNormal2, c.m_angularComponentB, impulse);
  return btScalar(impulse * (1. / c.m_jacDiagABInv));
}

btScalar SolveRowBounded(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
  btScalar impulse = Wanted(a, b, c);
  const btScalar sum = btScalar(c.m_appliedImpulse) + impulse;
  if (sum < c.m_lowerLimit) {
    impulse = c.m_lowerLimit - c.m_appliedImpulse;
    c.m_appliedImpulse = c.m_lowerLimit;
  } else if (sum > c.m_upperLimit) {
    impulse = c.m_upperLimit - c.m_appliedImpulse;
    c.m_appliedImpulse = c.m_upperLimit;
  } else {
    c.m_appliedImpulse = sum;
  }
  Apply(a, c.m_contactNormal1, c.m_angularComponentA, impulse);
  Apply(b, c.m_contactNormal2, c.m_angularComponentB, impulse);
  return btScalar(impulse * (1. / c.m_jacDiagABInv));
}



btScalar RowSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                         btPersistentManifold** manifolds, int numManifolds,
                                         btTypedConstraint** constraints, int numConstraints,
                                         const btContactSolverInfo& info, btIDebugDraw* draw) {
  if (numConstraints || m_tmpSolverNonContactConstraintPool.size() || m_tmpSolverContactRollingFrictionConstraintPool.size() ||
      (info.m_solverMode & (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS)) ||
      iteration >= info.m_numIterations)
    return btSequentialImpulseConstraintSolver::solveSingleIteration(iteration, bodies, numBodies, manifolds, numManifolds,
                                                                     constraints, numConstraints, info, draw);
  btScalar residual = 0;
  btSolverBody* pool = m_tmpSolverBodyPool.size() ? &m_tmpSolverBodyPool[0] : nullptr;
  const int contacts = m_tmpSolverContactConstraintPool.size();
  for (int j = 0; j < contacts; ++j) {
    const btSolverConstraint& c = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
    const btScalar r = SolveRowLowerLimit(pool[c.m_solverBodyIdA], pool[c.m_solverBodyIdB], c);
    residual = btMax(residual, r * r);
  }
  const int frictions = m_tmpSolverContactFrictionConstraintPool.size();
  for (int j = 0; j < frictions; ++j) {
    btSolverConstraint& f = m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]];
    const btScalar total = m_tmpSolverContactConstraintPool[f.m_frictionIndex].m_appliedImpulse;
    if (!(total > btScalar(0))) continue;
    f.m_lowerLimit = -(f.m_friction * total);
    f.m_upperLimit = f.m_friction * total;
    const btScalar r = SolveRowBounded(pool[f.m_solverBodyIdA], pool[f.m_solverBodyIdB], f);
    residual = btMax(residual, r * r);
  }
  return residual;
}

namespace {
// What the plain conversion below leaves to Bullet: a point's own stiffness, damping, or
// friction anchor, and friction modes other than one direction led by the sliding velocity.
constexpr int kPointOwnFlags = BT_CONTACT_FLAG_HAS_CONTACT_CFM | BT_CONTACT_FLAG_HAS_CONTACT_ERP |
                               BT_CONTACT_FLAG_CONTACT_STIFFNESS_DAMPING | BT_CONTACT_FLAG_FRICTION_ANCHOR;
constexpr int kOtherFrictionModes = SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING |
                                    SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION;

bool Plain(const btPersistentManifold& m) {
  if (m.getBody0()->hasAnisotropicFriction() || m.getBody1()->hasAnisotropicFriction()) return false;
  for (int j = 0; j < m.getNumContacts(); ++j) {
    const btManifoldPoint& cp = m.getContactPoint(j);
    if (cp.m_combinedRollingFriction > 0.f || (cp.m_contactPointFlags & kPointOwnFlags)) return false;
  }
  return true;
}
}  // namespace

void RowSolver::convertContacts(btPersistentManifold** manifolds, int numManifolds, const btContactSolverInfo& info) {
  const bool modePlain = !(info.m_solverMode & kOtherFrictionModes);
  for (int i = 0; i < numManifolds; ++i) {
    if (modePlain && Plain(*manifolds[i]))
      ConvertPlain(*manifolds[i], info);
    else
      convertContact(manifolds[i], info);
  }
}

// Bullet's convertContact, setupContactConstraint, one addFrictionConstraint and
// setFrictionConstraintImpulse for such a manifold, written out: each sum and product as there.
void RowSolver::ConvertPlain(btPersistentManifold& manifold, const btContactSolverInfo& info) {
  btCollisionObject* colObj0 = const_cast<btCollisionObject*>(manifold.getBody0());
  btCollisionObject* colObj1 = const_cast<btCollisionObject*>(manifold.getBody1());
  const int idA = getOrInitSolverBody(*colObj0, info.m_timeStep);
  const int idB = getOrInitSolverBody(*colObj1, info.m_timeStep);
  btSolverBody& a = m_tmpSolverBodyPool[idA];
  btSolverBody& b = m_tmpSolverBodyPool[idB];
  if (a.m_invMass.fuzzyZero() && b.m_invMass.fuzzyZero()) return;  // two things that do not move
  const int count = manifold.getNumContacts();
  if (!count) return;

  btRigidBody* rb0 = a.m_originalBody;
  btRigidBody* rb1 = b.m_originalBody;
  const btVector3 zero(0, 0, 0);
  const btScalar relaxation = info.m_sor;
  const btScalar invTimeStep = btScalar(1) / info.m_timeStep;
  const btScalar cfm = info.m_globalCfm * invTimeStep;
  const btScalar erp = info.m_erp2;
  const bool warm = info.m_solverMode & SOLVER_USE_WARMSTARTING;
  const btVector3& origin0 = colObj0->getWorldTransform().getOrigin();
  const btVector3& origin1 = colObj1->getWorldTransform().getOrigin();
  // The velocities the rows are set against do not change while they are made.
  const btVector3 linA = rb0 ? a.m_linearVelocity + a.m_externalForceImpulse : zero;
  const btVector3 linB = rb1 ? b.m_linearVelocity + b.m_externalForceImpulse : zero;
  const btVector3 angA = rb0 ? a.m_angularVelocity + a.m_externalTorqueImpulse : zero;
  const btVector3 angB = rb1 ? b.m_angularVelocity + b.m_externalTorqueImpulse : zero;
  const btVector3 spinA = rb0 ? a.m_angularVelocity : zero;
  const btVector3 spinB = rb1 ? b.m_angularVelocity : zero;

  for (int j = 0; j < count; ++j) {
    btManifoldPoint& cp = manifold.getContactPoint(j);
    if (!(cp.getDistance() <= manifold.getContactProcessingThreshold())) continue;
    const btVector3& n = cp.m_normalWorldOnB;

    const int frictionIndex = m_tmpSolverContactConstraintPool.size();
    btSolverConstraint& c = m_tmpSolverContactConstraintPool.expandNonInitializing();
    c.m_solverBodyIdA = idA;
    c.m_solverBodyIdB = idB;
    c.m_originalContactPoint = &cp;
    const btVector3 relPos1 = cp.getPositionWorldOnA() - origin0;
    const btVector3 relPos2 = cp.getPositionWorldOnB() - origin1;
    btVector3 vel1, vel2;
    a.getVelocityInLocalPointNoDelta(relPos1, vel1);
    b.getVelocityInLocalPointNoDelta(relPos2, vel2);
    const btVector3 vel = vel1 - vel2;
    const btScalar relVel = n.dot(vel);

    // The contact row.
    const btVector3 torqueAxis0 = relPos1.cross(n);
    const btVector3 torqueAxis1 = relPos2.cross(n);
    c.m_angularComponentA = rb0 ? rb0->getInvInertiaTensorWorld() * torqueAxis0 * rb0->getAngularFactor() : zero;
    c.m_angularComponentB = rb1 ? rb1->getInvInertiaTensorWorld() * -torqueAxis1 * rb1->getAngularFactor() : zero;
    {
      btScalar denom0 = 0.f, denom1 = 0.f;
      if (rb0) denom0 = rb0->getInvMass() + n.dot(c.m_angularComponentA.cross(relPos1));
      if (rb1) denom1 = rb1->getInvMass() + n.dot((-c.m_angularComponentB).cross(relPos2));
      c.m_jacDiagABInv = relaxation / (denom0 + denom1 + cfm);
    }
    if (rb0) {
      c.m_contactNormal1 = n;
      c.m_relpos1CrossNormal = torqueAxis0;
    } else {
      c.m_contactNormal1.setZero();
      c.m_relpos1CrossNormal.setZero();
    }
    if (rb1) {
      c.m_contactNormal2 = -n;
      c.m_relpos2CrossNormal = -torqueAxis1;
    } else {
      c.m_contactNormal2.setZero();
      c.m_relpos2CrossNormal.setZero();
    }
    const btScalar penetration = cp.getDistance() + info.m_linearSlop;
    btScalar restitution;
    {
      const btVector3 bodyVel1 = rb0 ? rb0->getVelocityInLocalPoint(relPos1) : zero;
      const btVector3 bodyVel2 = rb1 ? rb1->getVelocityInLocalPoint(relPos2) : zero;
      const btScalar towards = n.dot(bodyVel1 - bodyVel2);
      c.m_friction = cp.m_combinedFriction;
      restitution = btFabs(towards) < info.m_restitutionVelocityThreshold ? btScalar(0) : cp.m_combinedRestitution * -towards;
      if (restitution <= btScalar(0.)) restitution = 0.f;
    }
    if (warm) {
      c.m_appliedImpulse = cp.m_appliedImpulse * info.m_warmstartingFactor;
      if (rb0) a.internalApplyImpulse(c.m_contactNormal1 * a.internalGetInvMass(), c.m_angularComponentA, c.m_appliedImpulse);
      if (rb1)
        b.internalApplyImpulse(-c.m_contactNormal2 * b.internalGetInvMass(), -c.m_angularComponentB,
                               -(btScalar)c.m_appliedImpulse);
    } else {
      c.m_appliedImpulse = 0.f;
    }
    c.m_appliedPushImpulse = 0.f;
    {
      const btScalar vel1Dotn = c.m_contactNormal1.dot(linA) + c.m_relpos1CrossNormal.dot(angA);
      const btScalar vel2Dotn = c.m_contactNormal2.dot(linB) + c.m_relpos2CrossNormal.dot(angB);
      const btScalar rel = vel1Dotn + vel2Dotn;
      btScalar positionalError = 0.f;
      btScalar velocityError = restitution - rel;
      if (penetration > 0)
        velocityError -= penetration * invTimeStep;
      else
        positionalError = -penetration * erp * invTimeStep;
      const btScalar penetrationImpulse = positionalError * c.m_jacDiagABInv;
      const btScalar velocityImpulse = velocityError * c.m_jacDiagABInv;
      if (!info.m_splitImpulse || (penetration > info.m_splitImpulsePenetrationThreshold)) {
        c.m_rhs = penetrationImpulse + velocityImpulse;
        c.m_rhsPenetration = 0.f;
      } else {
        c.m_rhs = velocityImpulse;
        c.m_rhsPenetration = penetrationImpulse;
      }
      c.m_cfm = cfm * c.m_jacDiagABInv;
      c.m_lowerLimit = 0;
      c.m_upperLimit = 1e10f;
    }
    c.m_frictionIndex = m_tmpSolverContactFrictionConstraintPool.size();

    // Its one friction row, along the sliding, or any direction across the normal when still.
    cp.m_lateralFrictionDir1 = vel - n * relVel;
    const btScalar slide = cp.m_lateralFrictionDir1.length2();
    if (slide > SIMD_EPSILON)
      cp.m_lateralFrictionDir1 *= 1.f / btSqrt(slide);
    else
      btPlaneSpace1(n, cp.m_lateralFrictionDir1, cp.m_lateralFrictionDir2);
    const btVector3& axis = cp.m_lateralFrictionDir1;
    btSolverConstraint& f = m_tmpSolverContactFrictionConstraintPool.expandNonInitializing();
    f.m_frictionIndex = frictionIndex;
    f.m_solverBodyIdA = idA;
    f.m_solverBodyIdB = idB;
    f.m_friction = cp.m_combinedFriction;
    f.m_originalContactPoint = nullptr;
    f.m_appliedPushImpulse = 0.f;
    if (rb0) {
      f.m_contactNormal1 = axis;
      const btVector3 t = relPos1.cross(f.m_contactNormal1);
      f.m_relpos1CrossNormal = t;
      f.m_angularComponentA = rb0->getInvInertiaTensorWorld() * t * rb0->getAngularFactor();
    } else {
      f.m_contactNormal1.setZero();
      f.m_relpos1CrossNormal.setZero();
      f.m_angularComponentA.setZero();
    }
    if (rb1) {
      f.m_contactNormal2 = -axis;
      const btVector3 t = relPos2.cross(f.m_contactNormal2);
      f.m_relpos2CrossNormal = t;
      f.m_angularComponentB = rb1->getInvInertiaTensorWorld() * t * rb1->getAngularFactor();
    } else {
      f.m_contactNormal2.setZero();
      f.m_relpos2CrossNormal.setZero();
      f.m_angularComponentB.setZero();
    }
    {
      btScalar denom0 = 0.f, denom1 = 0.f;
      if (rb0) denom0 = rb0->getInvMass() + axis.dot(f.m_angularComponentA.cross(relPos1));
      if (rb1) denom1 = rb1->getInvMass() + axis.dot((-f.m_angularComponentB).cross(relPos2));
      f.m_jacDiagABInv = relaxation / (denom0 + denom1);
    }
    {
      const btScalar vel1Dotn = f.m_contactNormal1.dot(linA) + f.m_relpos1CrossNormal.dot(spinA);
      const btScalar vel2Dotn = f.m_contactNormal2.dot(linB) + f.m_relpos2CrossNormal.dot(spinB);
      const btScalar rel = vel1Dotn + vel2Dotn;
      const btScalar velocityError = btScalar(0) - rel;
      const btScalar velocityImpulse = velocityError * f.m_jacDiagABInv;
      f.m_rhs = btScalar(0) + velocityImpulse;
      f.m_rhsPenetration = 0.f;
      f.m_cfm = 0;
      f.m_lowerLimit = -f.m_friction;
      f.m_upperLimit = f.m_friction;
    }
    // Bullet starts friction from nothing, warm starting or not.
    f.m_appliedImpulse = 0.f;
  }
}

btScalar RowSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                 btPersistentManifold** manifolds, int numManifolds,
                                                 btTypedConstraint** constraints, int numConstraints,
                                                 const btContactSolverInfo& info, btIDebugDraw* draw) {
  const btScalar r = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
      bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, draw);
  setConstraintRowSolverLowerLimit(SolveRowLowerLimit);
  setConstraintRowSolverGeneric(SolveRowBounded);
  return r;
}

}  // namespace ish
