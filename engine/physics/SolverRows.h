#pragma once
// Private to the physics module: the solver's two row steps (a contact's push, a friction
// row), the same arithmetic as Bullet's portable ones, lane by lane, but with each body's
// velocity change made in one vector step per lane group rather than one float at a time.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace ish {

btScalar SolveRowLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);
btScalar SolveRowBounded(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);

// Bullet's sequential impulse solver with the row steps above. Its setup puts its own back
// whenever the solver mode changes (the first step too), so they are set after every setup.
// An iteration over contacts and their friction only (no joints, no rolling friction, rows in
// their order) is walked here with the row steps put in place; any other goes to Bullet's.
class RowSolver : public btSequentialImpulseConstraintSolver {
 public:
  // A row's bodies that it can move (null for the fixed side), found once a step.
  struct RowBodies {
    btSolverBody* a;
    btSolverBody* b;
  };

 protected:
  btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                const btContactSolverInfo& info, btIDebugDraw* draw) override;
  btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                        const btContactSolverInfo& info, btIDebugDraw* draw) override;
  // A manifold's points become their contact and friction rows here, with Bullet's own
  // arithmetic in its order, when nothing but plain contacts and velocity-led friction is asked
  // for; anything else (rolling friction, a point's own stiffness or friction directions,
  // anisotropic friction, other friction modes) goes to Bullet's, manifold by manifold.
  void convertContacts(btPersistentManifold** manifolds, int numManifolds, const btContactSolverInfo& info) override;
  // Bullet's, with its solver bodies made by SolverBodyOf.
  void convertBodies(btCollisionObject** bodies, int numBodies, const btContactSolverInfo& info) override;
  void solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject** bodies, int numBodies,
                                                      btPersistentManifold** manifolds, int numManifolds,
                                                      btTypedConstraint** constraints, int numConstraints,
                                                      const btContactSolverInfo& info, btIDebugDraw* draw) override;
  // Bullet's write back of impulses and velocities and its emptying of the pools, written out
  // for a step with no joint and no row pushed apart (nothing moved a solver body's pose).
  btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies, const btContactSolverInfo& info) override;

 private:
  void ConvertPlain(btPersistentManifold& manifold, const btContactSolverInfo& info);
  // Bullet's getOrInitSolverBody, the new body made in its place in the pool rather than made
  // blank elsewhere, copied in, then made.
  [[gnu::always_inline]] inline int SolverBodyOf(btCollisionObject& object, btScalar timeStep);
  [[gnu::always_inline]] inline btSolverBody& AddSolverBody();
  // Every row's scale (its inverse effective mass) is a finite positive number: the iteration
  // may then leave out what cannot change a value (see SolverRows.cpp).
  bool scalesPositive_ = false;
  bool noPush_ = false;  // and no contact row asks to be pushed apart (split impulse)
  bool joints_ = false;  // the step has joints (Bullet's own finish)
  std::vector<RowBodies> rowBodies_;  // the contact rows', then the friction rows'
  std::vector<btSolverBody*> movable_;

};

}  // namespace ish
