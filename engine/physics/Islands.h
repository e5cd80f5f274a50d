#pragma once
// Private to the physics module: Bullet's simulation islands (bodies joined by touching pairs,
// put to sleep and woken together, their contacts handed to the solver island by island),
// with Bullet's rules and results. Bullet sorts its union-find elements by island with a
// general sort at every step; here they are counted into place, islands in the same order.
// The order of bodies inside an island is not Bullet's: the solver treats each body alone, so
// it changes nothing. The order of contacts, which does, is Bullet's own sort.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace ish {

class Islands {
 public:
  // Bullet's updateActivationState, union of the touching pairs and storeIslandActivationState.
  void Find(btCollisionWorld& world);
  // Bullet's buildIslands, processIslands and the dynamics world's batching of islands for the
  // solver (which is always called once more at the end, as Bullet's does).
  void Solve(btCollisionWorld& world, btConstraintSolver& solver, btContactSolverInfo& info, btIDebugDraw* draw);

 private:
  struct Member {
    btCollisionObject* object;
    int island;  // its root (while uniting, its link)
  };
  std::vector<Member> members_;  // the union-find's elements: the moving objects in world order
  int count_ = 0;                // of them in members_
  std::vector<Member> sorted_;   // by island, islands by their root
  std::vector<int> starts_;
  btAlignedObjectArray<btPersistentManifold*> manifolds_;
  btAlignedObjectArray<btCollisionObject*> batchBodies_;
  btAlignedObjectArray<btPersistentManifold*> batchManifolds_;
};

}  // namespace ish
