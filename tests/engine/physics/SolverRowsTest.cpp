/*
 * Holds our solver against Bullet's at three depths: single row steps on made-up rows, the setup
 * that turns bodies and contacts into rows, and the solve that follows. The first test gives both
 * sides copies of the same bodies and row. The second builds two equal piles from one seed,
 * because solving writes into bodies and contact points, and runs one through each solver. Setup
 * fills the pools, the test compares them, and Solve then iterates and writes the results back, so
 * the pool checks must stay between the two calls. The piles share no pointers, so bodies and
 * points are matched by index.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/SolverRows.h"

namespace ish::test {
namespace {

// Our row steps give Bullet's portable ones to the bit: the same impulses and the same velocity
// changes on both bodies, rows clamped or not, a side with no body (the ground) left alone.
TEST(SolverRows, MatchBulletsPortableRowStepsToTheBit) {
  // The two getters below return Bullet's plain scalar row steps, whichever SIMD variant the
  // solver itself would run.
  btSequentialImpulseConstraintSolver solver;
  const btSingleConstraintRowSolver lower = solver.getScalarConstraintRowSolverLowerLimit();
  const btSingleConstraintRowSolver bounded = solver.getScalarConstraintRowSolverGeneric();
  float seed = 0.25f;
  // A repeatable stream: from 0.25, 0.25 * 9301 + 0.49297 is about 2325.743, so the seed becomes
  // about 0.743 and next(-2, 2) gives about 0.97. Every call moves the shared seed, so an added
  // draw shifts the values after it.
  auto next = [&](float lo, float hi) {
    seed = std::fmod(seed * 9301 + 0.49297f, 1.0f);
    return lo + (hi - lo) * seed;
  };
  // C++ leaves the order of the three draws open, so compilers may deal them to different axes;
  // the test still holds, as both sides get copies of one result.
  auto vec = [&](float r) { return btVector3(next(-r, r), next(-r, r), next(-r, r)); };
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, nullptr);
  // Bullet's row step only asks whether m_originalBody is null, so one body can stand for both
  // sides.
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
    // The lower limit lies between -40 and 0 and the upper between 0 and 40, so they never cross,
    // while the starting impulse goes up to 80 and can begin outside them.
    c.m_lowerLimit = i % 2 ? 0 : -next(0, 40);
    c.m_upperLimit = next(0, 40);
    for (bool isLower : {true, false}) {
      // A step writes the new impulse into the row and the velocity changes into the bodies, so
      // every call starts from fresh copies.
      btSolverBody a1 = a, b1 = b, a2 = a, b2 = b;
      btSolverConstraint c1 = c, c2 = c;
      const btScalar r1 = (isLower ? lower : bounded)(a1, b1, c1);
      const btScalar r2 = (isLower ? SolveRowLowerLimit : SolveRowBounded)(a2, b2, c2);
      ASSERT_EQ(std::memcmp(&r1, &r2, sizeof r1), 0) << i;
      // The impulse can be a SIMD type in Bullet, so the cast takes out its one scalar. From here
      // the loop compares with ==, which takes 0 and -0 for equal; the zero case at the end
      // compares bytes.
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
  // 2000 rounds of two steps make 4000 results, so fewer than 3800 at a limit means that over 200
  // ended off the limits.
  EXPECT_LT(clamped, 3800);

  // All zeros, some of them negative: an impulse of -0 must reach the velocities as -0.
  btSolverBody a{}, b{};
  for (btSolverBody* s : {&a, &b}) {
    s->m_worldTransform = btTransform::getIdentity();
    s->m_deltaLinearVelocity = s->m_deltaAngularVelocity = btVector3(-0.f, -0.f, -0.f);
    s->m_invMass = s->m_linearFactor = s->m_angularFactor = btVector3(1, 1, 1);
    s->m_originalBody = &real;
  }
  btSolverConstraint c{};
  c.m_contactNormal1 = c.m_contactNormal2 = c.m_relpos1CrossNormal = c.m_relpos2CrossNormal = btVector3(-0.f, -0.f, -0.f);
  // The sign lives through Bullet's step: -0 - 0 is -0, so the impulse is -0. A normal of -0 times
  // that is +0, and a velocity of -0 plus +0 becomes +0. Had the impulse turned into +0, the
  // product would be -0 and the velocity would stay -0, so the bytes tell the two apart.
  c.m_rhs = -0.f;
  c.m_jacDiagABInv = 1;
  c.m_upperLimit = 1;
  for (bool isLower : {true, false}) {
    btSolverBody a1 = a, b1 = b, a2 = a, b2 = b;
    btSolverConstraint c1 = c, c2 = c;
    (isLower ? lower : bounded)(a1, b1, c1);
    (isLower ? SolveRowLowerLimit : SolveRowBounded)(a2, b2, c2);
    // 12 bytes are the x, y and z floats; the fourth lane is left out.
    EXPECT_EQ(std::memcmp(a1.m_deltaLinearVelocity.m_floats, a2.m_deltaLinearVelocity.m_floats, 12), 0);
    EXPECT_EQ(std::memcmp(b1.m_deltaLinearVelocity.m_floats, b2.m_deltaLinearVelocity.m_floats, 12), 0);
  }
}

// The solver's protected setup, iterations and pools, for either solver.
template <class Base>
struct Open : Base {
  // The null and zero arguments mean no joints and no debug drawer, so the rows come from contacts
  // alone.
  void Setup(std::vector<btCollisionObject*>& bodies, std::vector<btPersistentManifold*>& manifolds,
             const btContactSolverInfo& info) {
    Base::solveGroupCacheFriendlySetup(bodies.data(), int(bodies.size()), manifolds.data(), int(manifolds.size()), nullptr,
                                       0, info, nullptr);
  }
  // Call after Setup with the same lists, since the iterations run over the pools it filled.
  // Bullet's finish writes the results to bodies and contact points and then empties the pools, so
  // read any rows before this.
  void Solve(std::vector<btCollisionObject*>& bodies, std::vector<btPersistentManifold*>& manifolds,
             const btContactSolverInfo& info) {
    Base::solveGroupCacheFriendlyIterations(bodies.data(), int(bodies.size()), manifolds.data(), int(manifolds.size()),
                                            nullptr, 0, info, nullptr);
    Base::solveGroupCacheFriendlyFinish(bodies.data(), int(bodies.size()), info);
  }
  using Base::m_tmpSolverBodyPool;
  using Base::m_tmpSolverContactConstraintPool;
  using Base::m_tmpSolverContactFrictionConstraintPool;
};

// A small pile of contacts made the same way from a seed: bodies of all kinds (the ground, a
// kinematic mover, another met only through a contact, dynamic bodies turned, spun, pushed,
// with locked or scaled axes, each kind of gyroscopic term or none, one at rest), manifolds of
// one to four points between them, some beyond the processing distance, some with
// restitution, and a few the plain conversion must leave to Bullet.
struct Pile {
  // The raw pointers below point at objects held here and in manifoldsOwned. By order of making, 0
  // is the ground, 1 the mover, 2 to 7 the moving bodies and 8 the passer.
  std::vector<std::unique_ptr<btRigidBody>> owned;
  std::vector<std::unique_ptr<btPersistentManifold>> manifoldsOwned;
  // The list given to the solver: the mover at 0, then the six moving bodies. The ground and the
  // passer are left out and are met through contacts.
  std::vector<btCollisionObject*> bodies;
  std::vector<btPersistentManifold*> manifolds;

  explicit Pile(unsigned seed) {
    // Two piles are equal because they make the same draws in the same order from one seed, so no
    // draw may depend on which solver the pile is for.
    std::mt19937 rng(seed);
    auto u = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto vec = [&](float r) { return btVector3(u(-r, r), u(-r, r), u(-r, r)); };
    auto unit = [&] { return vec(1).normalized(); };
    auto body = [&](float mass, const btVector3& inertia) {
      btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, nullptr, inertia);
      owned.push_back(std::make_unique<btRigidBody>(ci));
      btRigidBody* b = owned.back().get();
      // This setter also remakes the world inverse inertia for the new turn; setWorldTransform
      // alone would leave the old one.
      b->setCenterOfMassTransform(btTransform(btQuaternion(unit(), u(-3, 3)), vec(20)));
      return b;
    };
    btRigidBody* ground = body(0, btVector3(0, 0, 0));
    btRigidBody* mover = body(0, btVector3(0, 0, 0));
    mover->setCollisionFlags(mover->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    mover->setLinearVelocity(vec(3));
    mover->setAngularVelocity(vec(1));
    bodies.push_back(mover);
    std::vector<btRigidBody*> moving;
    for (int i = 0; i < 6; ++i) {
      btRigidBody* b = body(u(1, 2000), btVector3(u(0.5f, 500), u(0.5f, 500), u(0.5f, 500)));
      if (i != 0) {  // the first is at rest: nothing slides, so friction takes any direction across the normal
        b->setLinearVelocity(vec(8));
        b->setAngularVelocity(vec(4));
        b->applyCentralForce(vec(5000));
        b->applyTorque(vec(800));
      }
      // Bullet scales a force by these factors when it is applied, so setting them after the
      // forces leaves a full force even along a locked axis, and the setup has to deal with it.
      if (i % 3 == 1) b->setLinearFactor(btVector3(1, 0, 1));
      if (i % 3 == 2) b->setLinearFactor(btVector3(u(0.2f, 1), 1, u(0.2f, 1)));
      // Of bodies 1, 3 and 5, the ones at 1 and 5 cannot turn at all, and 3 turns with scaled
      // axes.
      if (i % 2 == 1) b->setAngularFactor(i % 4 == 1 ? btVector3(0, 0, 0) : btVector3(u(0, 1), 1, u(0, 1)));
      const int gyro[] = {BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY, BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT,
                          BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD, 0};
      // Replaces the whole flag set, including the gyroscopic flag Bullet gives a new body, so
      // body 3 really has no such term.
      b->setFlags(gyro[i % 4]);
      bodies.push_back(b);
      moving.push_back(b);
    }
    auto manifold = [&](btRigidBody* b0, btRigidBody* b1, int points, float restitution) {
      manifoldsOwned.push_back(std::make_unique<btPersistentManifold>(b0, b1, 0, 0.1f, 0.02f));
      btPersistentManifold* m = manifoldsOwned.back().get();
      for (int k = 0; k < points; ++k) {
        // The first three points lie between -0.1 and 0.015, within the 0.02 processing distance.
        // The fourth, at 0.05, is beyond it but under the 0.1 breaking distance, so the manifold
        // may hold it while it makes no row: four points give three contact rows.
        btManifoldPoint p(vec(1), vec(1), unit(), k == 3 ? 0.05f : u(-0.1f, 0.015f));
        p.m_positionWorldOnB = b1->getWorldTransform().getOrigin() + vec(1.5f);
        p.m_positionWorldOnA = p.m_positionWorldOnB + p.m_normalWorldOnB * p.m_distance1;
        p.m_combinedFriction = u(0, 1);
        p.m_combinedRestitution = restitution;
        // Stands in for the impulses kept from an earlier step, which warm starting begins from.
        p.m_appliedImpulse = u(0, 50);
        p.m_appliedImpulseLateral1 = u(-10, 10);
        m->addManifoldPoint(p);
      }
      manifolds.push_back(m);
      return m;
    };
    manifold(moving[0], ground, 4, 0);
    manifold(moving[1], ground, 3, 0);
    manifold(ground, moving[2], 2, 0.5f);  // the ground first
    manifold(moving[3], moving[4], 4, 0);
    manifold(mover, moving[5], 2, 0);
    // A kinematic body the solver meets only through a contact, not in the list it is given.
    btRigidBody* passer = body(0, btVector3(0, 0, 0));
    passer->setCollisionFlags(passer->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    passer->setLinearVelocity(vec(3));
    manifold(moving[1], passer, 2, 0);
    manifold(ground, mover, 2, 0);  // nothing that moves: no rows
    manifold(moving[5], moving[1], 1, 0.3f);
    btPersistentManifold* rolling = manifold(moving[2], ground, 2, 0);
    // Bullet's, and its rows make the whole iteration Bullet's: half the piles go without.
    if (seed % 2) rolling->getContactPoint(0).m_combinedRollingFriction = 0.1f;
    btPersistentManifold* soft = manifold(moving[4], ground, 2, 0);  // Bullet's: a point's own softness
    soft->getContactPoint(1).m_contactPointFlags |= BT_CONTACT_FLAG_HAS_CONTACT_CFM;
    soft->getContactPoint(1).m_contactCFM = 0.01f;
    manifold(moving[3], ground, 3, 0);
  }

  // Which body of the pile it is (-1 for none).
  int Index(const btRigidBody* b) const {
    // The place in owned means the same body in both piles, where addresses would differ. A null
    // pointer gives -1 on both sides and so matches too.
    for (size_t i = 0; i < owned.size(); ++i)
      if (owned[i].get() == b) return int(i);
    return -1;
  }
  // Which point of the pile a row came from (-1 for none).
  int PointIndex(const void* p) const {
    // A manifold holds at most four points, so m * 4 + k is different for each: point 1 of
    // manifold 2 is 9.
    for (size_t m = 0; m < manifolds.size(); ++m)
      for (int k = 0; k < manifolds[m]->getNumContacts(); ++k)
        if (p == &manifolds[m]->getContactPoint(k)) return int(m * 4 + k);
    return -1;
  }
};

bool Same(btScalar x, btScalar y) { return std::memcmp(&x, &y, sizeof x) == 0; }
bool Same(const btVector3& x, const btVector3& y) { return std::memcmp(x.m_floats, y.m_floats, 3 * sizeof(btScalar)) == 0; }

void ExpectSameRows(const btConstraintArray& ours, const Pile& ourPile, const btConstraintArray& theirs,
                    const Pile& theirPile, const char* what) {
  // A failed ASSERT leaves only this function, which keeps the loop from reading past the shorter
  // array; the calling test goes on.
  ASSERT_EQ(ours.size(), theirs.size()) << what;
  for (int i = 0; i < ours.size(); ++i) {
    const btSolverConstraint& x = ours[i];
    const btSolverConstraint& y = theirs[i];
    // Rows are compared field by field, not as one block of memory, because each holds a pointer
    // to a contact point of its own pile.
    EXPECT_TRUE(Same(x.m_relpos1CrossNormal, y.m_relpos1CrossNormal) && Same(x.m_contactNormal1, y.m_contactNormal1) &&
                Same(x.m_relpos2CrossNormal, y.m_relpos2CrossNormal) && Same(x.m_contactNormal2, y.m_contactNormal2) &&
                Same(x.m_angularComponentA, y.m_angularComponentA) && Same(x.m_angularComponentB, y.m_angularComponentB))
        << what << " row " << i << ": directions";
    EXPECT_TRUE(Same(x.m_appliedPushImpulse, y.m_appliedPushImpulse) && Same(x.m_appliedImpulse, y.m_appliedImpulse) &&
                Same(x.m_friction, y.m_friction) && Same(x.m_jacDiagABInv, y.m_jacDiagABInv) && Same(x.m_rhs, y.m_rhs) &&
                Same(x.m_cfm, y.m_cfm) && Same(x.m_lowerLimit, y.m_lowerLimit) && Same(x.m_upperLimit, y.m_upperLimit) &&
                Same(x.m_rhsPenetration, y.m_rhsPenetration))
        << what << " row " << i << ": values";
    // This index ties a contact row and its friction rows together, so the order of the rows has
    // to match as well as their contents.
    EXPECT_EQ(x.m_frictionIndex, y.m_frictionIndex) << what << " row " << i;
    EXPECT_EQ(x.m_solverBodyIdA, y.m_solverBodyIdA) << what << " row " << i;
    EXPECT_EQ(x.m_solverBodyIdB, y.m_solverBodyIdB) << what << " row " << i;
    EXPECT_EQ(ourPile.PointIndex(x.m_originalContactPoint), theirPile.PointIndex(y.m_originalContactPoint))
        << what << " row " << i;
  }
}

// Our body and contact conversion makes Bullet's solver bodies and rows to the bit (and leaves
// to Bullet what it does not make), in every solver mode the world might run; the solve that
// follows ends with the same velocities and the same impulses kept for the next step.
TEST(SolverRows, ContactRowsAreBulletsToTheBit) {
  struct Mode {
    const char* name;
    int solverMode;
    bool splitImpulse;
    btScalar globalCfm, linearSlop, sor;
    btScalar pushedBelow = -0.04f;  // Bullet's depth past which a point is pushed apart
  };
  // The fourth mode's -1 lies below the deepest point, -0.1, so no point is pushed apart; at the
  // usual -0.04 a point at -0.07 is and one at -0.02 is not.
  const Mode modes[] = {
      {"default", SOLVER_USE_WARMSTARTING | SOLVER_SIMD, true, 0, 0, 1},
      {"cold start", SOLVER_SIMD, true, 0, 0, 1},
      {"no split impulse", SOLVER_USE_WARMSTARTING | SOLVER_SIMD, false, 0, 0, 1},
      {"split impulse, none deep enough", SOLVER_USE_WARMSTARTING | SOLVER_SIMD, true, 0, 0, 1, -1},
      {"soft, slop, relaxed", SOLVER_USE_WARMSTARTING | SOLVER_SIMD, true, 0.001f, 0.01f, 0.9f},
      {"two friction directions", SOLVER_USE_WARMSTARTING | SOLVER_SIMD | SOLVER_USE_2_FRICTION_DIRECTIONS, true, 0, 0, 1},
  };
  int plainRows = 0;
  for (const Mode& mode : modes) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(::testing::Message() << mode.name << ", seed " << seed);
      btContactSolverInfo info;
      info.m_timeStep = 0.02f;
      info.m_solverMode = mode.solverMode;
      info.m_splitImpulse = mode.splitImpulse;
      info.m_globalCfm = mode.globalCfm;
      info.m_linearSlop = mode.linearSlop;
      info.m_sor = mode.sor;
      info.m_splitImpulsePenetrationThreshold = mode.pushedBelow;
      if (seed % 3 == 0) info.m_leastSquaresResidualThreshold = 500;  // stops before the last iteration
      // The same seed twice, as each solver writes into its own pile.
      Pile ourPile(seed), theirPile(seed);
      if (seed % 4 == 0)  // Bullet's: friction scaled along the body's own axes
        for (Pile* pile : {&ourPile, &theirPile}) pile->bodies[2]->setAnisotropicFriction(btVector3(1, 0.5f, 1));
      Open<RowSolver> ours;
      Open<btSequentialImpulseConstraintSolver> theirs;
      ours.Setup(ourPile.bodies, ourPile.manifolds, info);
      theirs.Setup(theirPile.bodies, theirPile.manifolds, info);
      // A pile has 23 points that make contact rows: 3 + 3 + 2 + 3 + 2 + 2 + 1 + 2 + 2 + 3 in
      // manifold order, with none from the ground and mover pair.
      ASSERT_GT(theirs.m_tmpSolverContactConstraintPool.size(), 20);
      ExpectSameRows(ours.m_tmpSolverContactConstraintPool, ourPile, theirs.m_tmpSolverContactConstraintPool, theirPile,
                     "contact");
      ExpectSameRows(ours.m_tmpSolverContactFrictionConstraintPool, ourPile,
                     theirs.m_tmpSolverContactFrictionConstraintPool, theirPile, "friction");
      ASSERT_EQ(ours.m_tmpSolverBodyPool.size(), theirs.m_tmpSolverBodyPool.size());
      for (int i = 0; i < ours.m_tmpSolverBodyPool.size(); ++i) {
        // A copy, so that its body pointer can be set to the other pile's before the bytes are
        // compared. The fourth lanes of the vectors count here too.
        btSolverBody x = ours.m_tmpSolverBodyPool[i];
        const btSolverBody& y = theirs.m_tmpSolverBodyPool[i];
        EXPECT_EQ(ourPile.Index(x.m_originalBody), theirPile.Index(y.m_originalBody)) << "solver body " << i;
        x.m_originalBody = y.m_originalBody;
        EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0) << "solver body " << i;  // every field, to the bit
      }
      // Goes over owned, not bodies, so the ground and the passer are checked as well.
      for (size_t i = 0; i < ourPile.owned.size(); ++i)
        EXPECT_EQ(ourPile.owned[i]->getCompanionId(), theirPile.owned[i]->getCompanionId()) << "body " << i;
      for (size_t m = 0; m < ourPile.manifolds.size(); ++m)
        for (int k = 0; k < ourPile.manifolds[m]->getNumContacts(); ++k) {
          const btManifoldPoint& x = ourPile.manifolds[m]->getContactPoint(k);
          const btManifoldPoint& y = theirPile.manifolds[m]->getContactPoint(k);
          EXPECT_TRUE(Same(x.m_lateralFrictionDir1, y.m_lateralFrictionDir1) &&
                      Same(x.m_lateralFrictionDir2, y.m_lateralFrictionDir2))
              << "point " << m << "/" << k;
        }
      // Taken before Solve, while the pool still holds its rows.
      if (!(mode.solverMode & SOLVER_USE_2_FRICTION_DIRECTIONS)) plainRows += ours.m_tmpSolverContactConstraintPool.size();

      ours.Solve(ourPile.bodies, ourPile.manifolds, info);
      theirs.Solve(theirPile.bodies, theirPile.manifolds, info);
      // An early stop must come at the same iteration, and the residual is built from what the row
      // steps return, so that value matters as well as the velocities.
      EXPECT_EQ(ours.m_analyticsData.m_numIterationsUsed, theirs.m_analyticsData.m_numIterationsUsed);
      EXPECT_EQ(ours.m_analyticsData.m_remainingLeastSquaresResidual, theirs.m_analyticsData.m_remainingLeastSquaresResidual);
      for (size_t i = 0; i < ourPile.owned.size(); ++i) {
        const btRigidBody& x = *ourPile.owned[i];
        const btRigidBody& y = *theirPile.owned[i];
        EXPECT_TRUE(Same(x.getLinearVelocity(), y.getLinearVelocity()) && Same(x.getAngularVelocity(), y.getAngularVelocity()))
            << "body " << i;
        EXPECT_EQ(std::memcmp(&x.getWorldTransform(), &y.getWorldTransform(), sizeof(btTransform)), 0) << "body " << i;
        // Bullet's setters raise this number, so it shows a missing or extra write even where the
        // values agree.
        EXPECT_EQ(x.getUpdateRevisionInternal(), y.getUpdateRevisionInternal()) << "body " << i;
        // Bullet reads an id of zero or more as a place in the solver's body pool, so one left
        // behind could mislead a later setup.
        EXPECT_EQ(x.getCompanionId(), y.getCompanionId()) << "body " << i;
      }
      EXPECT_EQ(ours.m_tmpSolverBodyPool.size(), theirs.m_tmpSolverBodyPool.size());
      EXPECT_EQ(ours.m_tmpSolverContactConstraintPool.size(), theirs.m_tmpSolverContactConstraintPool.size());
      EXPECT_EQ(ours.m_tmpSolverContactFrictionConstraintPool.size(), theirs.m_tmpSolverContactFrictionConstraintPool.size());
      for (size_t m = 0; m < ourPile.manifolds.size(); ++m)
        for (int k = 0; k < ourPile.manifolds[m]->getNumContacts(); ++k) {
          const btManifoldPoint& x = ourPile.manifolds[m]->getContactPoint(k);
          const btManifoldPoint& y = theirPile.manifolds[m]->getContactPoint(k);
          EXPECT_TRUE(Same(x.m_appliedImpulse, y.m_appliedImpulse) && Same(x.m_appliedImpulseLateral1, y.m_appliedImpulseLateral1))
              << "point " << m << "/" << k;
        }
    }
  }
  EXPECT_GT(plainRows, 0);
}

}  // namespace
}  // namespace ish::test
