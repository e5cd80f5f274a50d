/*
 * Runs the narrow test over the broadphase's overlapping pairs in a plain discrete pass and leaves
 * other passes to Bullet. Each pair must first satisfy needsCollision; then its algorithm, found
 * on first need, writes contacts through a btManifoldResult.
 */
#include "engine/physics/PairDispatch.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

namespace ish {

void PairDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                               btDispatcher* dispatcher) {
  if (getNearCallback() != &defaultNearCallback || info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE ||
      info.m_deterministicOverlappingPairs)
    return btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
  // Bullet's near callback drops no pair, so the array stays as it is through the pass.
  btBroadphasePair* pair = pairs->getOverlappingPairArrayPtr();
  for (btBroadphasePair* end = pair + pairs->getNumOverlappingPairs(); pair != end; ++pair) {
    auto* o0 = static_cast<btCollisionObject*>(pair->m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair->m_pProxy1->m_clientObject);
    if (!needsCollision(o0, o1)) continue;
    // The wrappers last for this pair only; -1, -1 says the shape is no part or child of another.
    const btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
    // The algorithm stays on the pair, so later steps skip the search. The null manifold leaves it
    // to get its own.
    if (!pair->m_algorithm) pair->m_algorithm = findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!pair->m_algorithm) continue;
    btManifoldResult result(&w0, &w1);
    pair->m_algorithm->processCollision(&w0, &w1, info, &result);
  }
}

}  // namespace ish
