#include "engine/physics/Islands.h"

namespace ish {

namespace {
// Bullet's island of a manifold: its first object's, unless that one is in none.
inline int IslandOf(const btPersistentManifold* m) {
  const int tag = m->getBody0()->getIslandTag();
  return tag >= 0 ? tag : m->getBody1()->getIslandTag();
}
struct ByIsland {
  bool operator()(const btPersistentManifold* a, const btPersistentManifold* b) const { return IslandOf(a) < IslandOf(b); }
};
}  // namespace

void Islands::Find(btCollisionWorld& world) {
  const btCollisionObjectArray& objects = world.getCollisionObjectArray();
  // Bullet numbers the moving objects, unites them, then writes each one's root and marks the
  // rest as in no island; the rest's marks are written at once here (nothing reads them in
  // between).
  members_.clear();
  for (int i = 0; i < objects.size(); ++i) {
    btCollisionObject* o = objects[i];
    if (!o->isStaticOrKinematicObject()) {
      o->setIslandTag(int(members_.size()));
      o->setCompanionId(-1);
      members_.push_back(Member{o, 0});
    } else {
      o->setIslandTag(-1);
      o->setCompanionId(-2);
    }
    o->setHitFraction(btScalar(1.));
  }
  const int n = int(members_.size());
  sets_.reset(n);
  btOverlappingPairCache* cache = world.getPairCache();
  const int pairs = cache->getNumOverlappingPairs();
  if (pairs) {
    const btBroadphasePair* pair = cache->getOverlappingPairArrayPtr();
    for (int i = 0; i < pairs; ++i) {
      const auto* o0 = static_cast<const btCollisionObject*>(pair[i].m_pProxy0->m_clientObject);
      const auto* o1 = static_cast<const btCollisionObject*>(pair[i].m_pProxy1->m_clientObject);
      if (o0 && o0->mergesSimulationIslands() && o1 && o1->mergesSimulationIslands())
        sets_.unite(o0->getIslandTag(), o1->getIslandTag());
    }
  }
  for (int k = 0; k < n; ++k) {
    Member& m = members_[size_t(k)];
    m.island = sets_.find(k);
    m.object->setIslandTag(m.island);
  }
}

void Islands::Solve(btCollisionWorld& world, btConstraintSolver& solver, btContactSolverInfo& info, btIDebugDraw* draw) {
  btDispatcher& dispatcher = *world.getDispatcher();
  const int n = int(members_.size());

  // The elements by island, islands by their root: a root is an element's own number.
  count_.assign(size_t(n) + 1, 0);
  for (const Member& m : members_) ++count_[size_t(m.island) + 1];
  for (int r = 0; r < n; ++r) count_[size_t(r) + 1] += count_[size_t(r)];
  sorted_.resize(size_t(n));
  for (const Member& m : members_) sorted_[size_t(count_[size_t(m.island)]++)] = m;
  auto object = [&](int idx) { return sorted_[size_t(idx)].object; };
  auto islandAt = [&](int idx) { return sorted_[size_t(idx)].island; };

  // An island sleeps as a whole: when none of it is awake it is put to sleep, else its
  // sleepers are woken to count down again.
  for (int start = 0, end; start < n; start = end) {
    const int island = islandAt(start);
    for (end = start + 1; end < n && islandAt(end) == island; ++end) {
    }
    bool allSleeping = true;
    for (int idx = start; idx < end; ++idx) {
      const int state = object(idx)->getActivationState();
      if (state == ACTIVE_TAG || state == DISABLE_DEACTIVATION) allSleeping = false;
    }
    for (int idx = start; idx < end; ++idx) {
      btCollisionObject* o = object(idx);
      if (allSleeping) {
        if (o->getActivationState() != ISLAND_SLEEPING) o->setActivationState(ISLAND_SLEEPING);
      } else if (o->getActivationState() == ISLAND_SLEEPING) {
        o->setActivationState(WANTS_DEACTIVATION);
        o->setDeactivationTime(0.f);
      }
    }
  }

  // Manifolds with a side awake: an awake kinematic body wakes what it touches, and those
  // that need a response go to the solver.
  manifolds_.resize(0);
  const int all = dispatcher.getNumManifolds();
  for (int i = 0; i < all; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!((o0 && o0->getActivationState() != ISLAND_SLEEPING) || (o1 && o1->getActivationState() != ISLAND_SLEEPING)))
      continue;
    if (o0->isKinematicObject() && o0->getActivationState() != ISLAND_SLEEPING && o0->hasContactResponse()) o1->activate();
    if (o1->isKinematicObject() && o1->getActivationState() != ISLAND_SLEEPING && o1->hasContactResponse()) o0->activate();
    if (dispatcher.needsResponse(o0, o1)) manifolds_.push_back(m);
  }

  // Bullet's own sort, so that an island's contacts keep Bullet's order.
  manifolds_.quickSort(ByIsland());
  const int manifolds = manifolds_.size();
  auto flush = [&] {
    solver.solveGroup(batchBodies_.size() ? &batchBodies_[0] : nullptr, batchBodies_.size(),
                      batchManifolds_.size() ? &batchManifolds_[0] : nullptr, batchManifolds_.size(), nullptr, 0, info,
                      draw, &dispatcher);
    batchBodies_.resize(0);
    batchManifolds_.resize(0);
  };
  int firstManifold = 0;
  for (int start = 0, end; start < n; start = end) {
    const int island = islandAt(start);
    bool sleeping = true;
    const int before = batchBodies_.size();
    for (end = start; end < n && islandAt(end) == island; ++end) {
      btCollisionObject* o = object(end);
      batchBodies_.push_back(o);
      if (o->isActive()) sleeping = false;
    }
    // Bullet's walk: the next manifolds in the sorted list are this island's if the first is.
    int count = 0;
    if (firstManifold < manifolds && IslandOf(manifolds_[firstManifold]) == island) {
      count = 1;
      while (firstManifold + count < manifolds && IslandOf(manifolds_[firstManifold + count]) == island) ++count;
    }
    if (sleeping) {
      batchBodies_.resize(before);
    } else if (info.m_minimumSolverBatchSize <= 1) {
      solver.solveGroup(&batchBodies_[before], batchBodies_.size() - before, count ? &manifolds_[firstManifold] : nullptr,
                        count, nullptr, 0, info, draw, &dispatcher);
      batchBodies_.resize(before);
    } else {
      for (int j = 0; j < count; ++j) batchManifolds_.push_back(manifolds_[firstManifold + j]);
      if (batchManifolds_.size() > info.m_minimumSolverBatchSize) flush();
    }
    firstManifold += count;
  }
  flush();
}

}  // namespace ish
