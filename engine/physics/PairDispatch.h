#pragma once
// Private to the physics module: Bullet's dispatcher with its pass over the broadphase pairs
// written out.
#include <btBulletCollisionCommon.h>

namespace ish {

// Bullet's pass reached each pair through two calls and asked the dispatcher's own rule
// (either side awake, neither refusing the other) through a third; about fifty pairs a step,
// a third of them two sleepers. This walks the pair array itself with the same rule and calls
// each pair's test as Bullet does, in the same order. A near callback of another's, a
// continuous or ordered pass, goes to Bullet's own.
class PairDispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return (a->isActive() || b->isActive()) && a->checkCollideWith(b) && b->checkCollideWith(a);
  }
  void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override;
};

}  // namespace ish
