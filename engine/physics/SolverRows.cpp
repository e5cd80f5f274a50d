#include "engine/physics/SolverRows.h"

#include <emmintrin.h>

namespace ish {

namespace {
// Bullet's own pools do not keep 16-byte alignment in this build: unaligned loads.
inline __m128 Load(const btVector3& v) { return _mm_loadu_ps(static_cast<const btScalar*>(v)); }

// Same sums, in the same order, as btVector3::dot.
inline btScalar Dot(const btVector3& u, const btVector3& v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }

// body.internalApplyImpulse(normal * invMass, angular, impulse): per lane, ((n * m) * i) * f and
// a * (i * g), as there; the fourth lane is zero on both sides.
inline void Apply(btSolverBody& body, const btVector3& normal, const btVector3& angular, btScalar impulse) {
  if (!body.m_originalBody) return;
  const __m128 i = _mm_and_ps(_mm_set1_ps(impulse), _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0)));
  btScalar* lin = static_cast<btScalar*>(body.m_deltaLinearVelocity);
  btScalar* ang = static_cast<btScalar*>(body.m_deltaAngularVelocity);
  const __m128 dl = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(Load(normal), Load(body.m_invMass)), i), Load(body.m_linearFactor));
  const __m128 da = _mm_mul_ps(Load(angular), _mm_mul_ps(i, Load(body.m_angularFactor)));
  _mm_storeu_ps(lin, _mm_add_ps(_mm_loadu_ps(lin), dl));
  _mm_storeu_ps(ang, _mm_add_ps(_mm_loadu_ps(ang), da));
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
