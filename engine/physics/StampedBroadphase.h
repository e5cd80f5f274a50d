#pragma once
// Private to the physics module: Bullet's broadphase with a stamp on its set of still boxes (the
// shapes that did not move for two steps). The stamp is new whenever a box goes into that set,
// leaves it, or the set is emptied, so what a ray found there (`CastLine`) holds while it lasts.
// Bullet moves boxes into the still set only when it gathers pairs; every other change to the
// set (a box set on a still proxy, which moves it out, or a proxy removed) comes through here.
// Code that writes a still proxy's box itself would have to restamp as well.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <atomic>
#include <cstdint>

namespace ish {

class StampedBroadphase : public btDbvtBroadphase {
 public:
  StampedBroadphase() { Restamp(); }
  // Never 0, and never the same for two broadphases.
  uint64_t stillStamp() const { return stamp_; }

  void calculateOverlappingPairs(btDispatcher* dispatcher) override {
    // The stage Bullet is about to make current goes to the still set as it gathers.
    if (m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT]) Restamp();
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
  }
  void setAabb(btBroadphaseProxy* proxy, const btVector3& lo, const btVector3& hi, btDispatcher* dispatcher) override {
    if (Still(proxy)) Restamp();
    btDbvtBroadphase::setAabb(proxy, lo, hi, dispatcher);
  }
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
    if (Still(proxy)) Restamp();
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
  }
  void resetPool(btDispatcher* dispatcher) override {
    Restamp();
    btDbvtBroadphase::resetPool(dispatcher);
  }

 private:
  static bool Still(const btBroadphaseProxy* p) { return static_cast<const btDbvtProxy*>(p)->stage == STAGECOUNT; }
  void Restamp() {
    static std::atomic<uint64_t> last{0};
    stamp_ = last.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  uint64_t stamp_ = 0;
};

}  // namespace ish
