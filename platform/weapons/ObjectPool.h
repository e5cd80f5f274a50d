#pragma once
// Marks a template as pooled, and rides along on every copy the pool makes. While a
// PoolManager is in the scene, copies of a template carrying this component are spawned from
// its pool and handed back to it instead of being destroyed.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "platform/weapons/PoolManager.h"

namespace ish {

class PoolManager;

class ObjectPool : public Component {
 public:
  int preload = 0;           ///< copies made when the pool first meets the template; default 0
  float returnAfter = 0;     ///< seconds of game time after a spawn before it comes back by itself; 0 never

  ObjectPool() = default;
  // A copy belongs to no pool until a pool makes it.
  ObjectPool(const ObjectPool& o) : Component(o), preload(o.preload), returnAfter(o.returnAfter) {}

  void Update() override;

  // Hands the object back to its pool; an object no pool made is destroyed.
  void Release();
  // True when a pool made this object (it goes back there).
  bool pooled() const { return static_cast<bool>(manager_); }
  bool inUse() const { return inUse_; }

  static void Bind(TypeBuilder<ObjectPool>& b);

 private:
  friend class PoolManager;
  Ref<PoolManager> manager_;
  size_t poolIndex_ = 0;  // which of the manager's pools
  bool inUse_ = false;
  double returnAt_ = 0;  // game time it comes back by itself; 0 never
};

}  // namespace ish
