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
