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
  const int all = objects.size();
  if (members_.size() < size_t(all)) members_.resize(size_t(all));
  Member* members = members_.data();
  int n = 0;
  for (int i = 0; i < all; ++i) {
    btCollisionObject* o = objects[i];
    if (!o->isStaticOrKinematicObject()) {
      o->setIslandTag(n);
      o->setCompanionId(-1);
      members[n] = Member{o, n};
      ++n;
    } else {
      o->setIslandTag(-1);
      o->setCompanionId(-2);
    }
    o->setHitFraction(btScalar(1.));
  }
  count_ = n;
  // Bullet's union-find (btUnionFind, with its path compression), `island` the link: the
  // same unions in the same order give the same roots.
  auto root = [members](int x) {
    while (x != members[x].island) {
      const int up = members[members[x].island].island;
      members[x].island = up;
      x = up;
    }
    return x;
  };
  btOverlappingPairCache* cache = world.getPairCache();
  const int pairs = cache->getNumOverlappingPairs();
  if (pairs) {
    const btBroadphasePair* pair = cache->getOverlappingPairArrayPtr();
    for (int i = 0; i < pairs; ++i) {
      const auto* o0 = static_cast<const btCollisionObject*>(pair[i].m_pProxy0->m_clientObject);
      const auto* o1 = static_cast<const btCollisionObject*>(pair[i].m_pProxy1->m_clientObject);
      if (o0 && o0->mergesSimulationIslands() && o1 && o1->mergesSimulationIslands()) {
        const int p = root(o0->getIslandTag()), q = root(o1->getIslandTag());
        if (p != q) members[p].island = q;
      }
    }
  }
  for (int k = 0; k < n; ++k) {
    const int r = root(k);
    members[k].island = r;
    members[k].object->setIslandTag(r);
  }
}

void Islands::Solve(btCollisionWorld& world, btConstraintSolver& solver, btContactSolverInfo& info, btIDebugDraw* draw) {
  btDispatcher& dispatcher = *world.getDispatcher();
  const int n = count_;
  const Member* members = members_.data();

  // The elements by island, islands by their root: a root is an element's own number.
  starts_.assign(size_t(n) + 1, 0);
  for (int k = 0; k < n; ++k) ++starts_[size_t(members[k].island) + 1];
  for (int r = 0; r < n; ++r) starts_[size_t(r) + 1] += starts_[size_t(r)];
  sorted_.resize(size_t(n));
  for (int k = 0; k < n; ++k) sorted_[size_t(starts_[size_t(members[k].island)]++)] = members[k];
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
  btPersistentManifold* const* every = all ? dispatcher.getInternalManifoldPointer() : nullptr;
  for (int i = 0; i < all; ++i) {
    btPersistentManifold* m = every[i];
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
    for (end = start; end < n && islandAt(end) == island; ++end)
      if (object(end)->isActive()) sleeping = false;
    const int before = batchBodies_.size();
    if (!sleeping)
      for (int idx = start; idx < end; ++idx) batchBodies_.push_back(object(idx));
    // Bullet's walk: the next manifolds in the sorted list are this island's if the first is.
    int count = 0;
    if (firstManifold < manifolds && IslandOf(manifolds_[firstManifold]) == island) {
      count = 1;
      while (firstManifold + count < manifolds && IslandOf(manifolds_[firstManifold + count]) == island) ++count;
    }
    if (!sleeping && info.m_minimumSolverBatchSize <= 1) {
      solver.solveGroup(&batchBodies_[before], batchBodies_.size() - before, count ? &manifolds_[firstManifold] : nullptr,
                        count, nullptr, 0, info, draw, &dispatcher);
      batchBodies_.resize(before);
    } else if (!sleeping) {
      for (int j = 0; j < count; ++j) batchManifolds_.push_back(manifolds_[firstManifold + j]);
      if (batchManifolds_.size() > info.m_minimumSolverBatchSize) flush();
    }
    firstManifold += count;
  }
  flush();
}

}  // namespace ish
