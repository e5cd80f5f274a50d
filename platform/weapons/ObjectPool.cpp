/*
 * Sends a pooled copy home on request or when the clock reaches the time PoolManager gave it.
 */
#include "platform/weapons/ObjectPool.h"

#include "engine/core/Engine.h"
#include "platform/weapons/PoolManager.h"

namespace ish {

void ObjectPool::Bind(TypeBuilder<ObjectPool>& b) {
  b.Field("preload", &ObjectPool::preload)
      .Field("returnAfter", &ObjectPool::returnAfter)
      .Method("Release", &ObjectPool::Release)
      .Method("pooled", &ObjectPool::pooled)
      .Method("inUse", &ObjectPool::inUse);
}
ISH_COMPONENT(ObjectPool)

void ObjectPool::Update() {
  // An idle copy stops updating here, so whoever sets returnAt_ must also call SetUpdating(true).
  if (!inUse_ || returnAt_ <= 0) {
    SetUpdating(false);  // nothing due until a pool hands it out with a time (PoolManager)
    return;
  }
  if (time().time >= returnAt_) Release();
}

void ObjectPool::Release() {
  // The handle is also empty once the manager is gone, and the copy is then destroyed.
  if (PoolManager* m = manager_.get()) m->GiveBack(gameObject());
  else engine().Destroy(gameObject());
}

}  // namespace ish
