#include <gtest/gtest.h>

#include <cstring>

#include "engine/physics/SolverRows.h"

namespace ish::test {
namespace {

// Our row steps give Bullet's portable ones to the bit: the same impulses and the same velocity
// changes on both bodies, rows clamped or not, a side with no body (the ground) left alone.
TEST(SolverRows, MatchBulletsPortableRowStepsToTheBit) {
  btSequentialImpulseConstraintSolver solver;
  const btSingleConstraintRowSolver lower = solver.getScalarConstraintRowSolverLowerLimit();
  const btSingleConstraintRowSolver bounded = solver.getScalarConstraintRowSolverGeneric();
  float seed = 0.25f;
  auto next = [&](float lo, float hi) {
    seed = std::fmod(seed * 9301 + 0.49297f, 1.0f);
    return lo + (hi - lo) * seed;
  };
  auto vec = [&](float r) { return btVector3(next(-r, r), next(-r, r), next(-r, r)); };
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, nullptr);
  btRigidBody real(info);
  int clamped = 0;
  for (int i = 0; i < 2000; ++i) {
    btSolverBody a{}, b{};
    for (btSolverBody* s : {&a, &b}) {
      s->m_worldTransform = btTransform::getIdentity();
      s->m_deltaLinearVelocity = vec(2);
      s->m_deltaAngularVelocity = vec(2);
      s->m_invMass = btVector3(1, 1, 1) * next(0.0005f, 0.01f);
      s->m_linearFactor = btVector3(1, next(0, 1) < 0.3f ? 0 : 1, 1);
      s->m_angularFactor = next(0, 1) < 0.5f ? btVector3(0, 0, 0) : btVector3(1, 1, 1);
      s->m_originalBody = &real;
    }
    if (i % 3 == 0) b.m_originalBody = nullptr;  // against something that does not move
    btSolverConstraint c{};
    c.m_contactNormal1 = vec(1).normalized();
    c.m_contactNormal2 = -c.m_contactNormal1;
    c.m_relpos1CrossNormal = vec(3);
    c.m_relpos2CrossNormal = vec(3);
    c.m_angularComponentA = vec(0.01f);
    c.m_angularComponentB = vec(0.01f);
    c.m_appliedImpulse = next(0, 80);
    c.m_jacDiagABInv = next(50, 1500);
    c.m_rhs = next(-100, 100);
    c.m_cfm = next(0, 0.01f);
    c.m_lowerLimit = i % 2 ? 0 : -next(0, 40);
    c.m_upperLimit = next(0, 40);
    for (bool isLower : {true, false}) {
      btSolverBody a1 = a, b1 = b, a2 = a, b2 = b;
      btSolverConstraint c1 = c, c2 = c;
      const btScalar r1 = (isLower ? lower : bounded)(a1, b1, c1);
      const btScalar r2 = (isLower ? SolveRowLowerLimit : SolveRowBounded)(a2, b2, c2);
      ASSERT_EQ(std::memcmp(&r1, &r2, sizeof r1), 0) << i;
      ASSERT_EQ(btScalar(c1.m_appliedImpulse), btScalar(c2.m_appliedImpulse)) << i;
      for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(a1.m_deltaLinearVelocity[k], a2.m_deltaLinearVelocity[k]) << i;
        ASSERT_EQ(a1.m_deltaAngularVelocity[k], a2.m_deltaAngularVelocity[k]) << i;
        ASSERT_EQ(b1.m_deltaLinearVelocity[k], b2.m_deltaLinearVelocity[k]) << i;
        ASSERT_EQ(b1.m_deltaAngularVelocity[k], b2.m_deltaAngularVelocity[k]) << i;
      }
      clamped += btScalar(c1.m_appliedImpulse) == c.m_lowerLimit || btScalar(c1.m_appliedImpulse) == c.m_upperLimit;
    }
  }
  EXPECT_GT(clamped, 200);  // the limits were met often
  EXPECT_LT(clamped, 3800);
}

}  // namespace
}  // namespace ish::test
