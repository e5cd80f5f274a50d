#include "game/enemies/DestroyBlastEnemies.h"

#include <set>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "platform/weapons/PoolManager.h"

namespace ish {

ISH_COMPONENT(DestroyBlastEnemies)

void DestroyBlastEnemies::Bind(TypeBuilder<DestroyBlastEnemies>& b) {
  b.Field("radius", &DestroyBlastEnemies::radius)
      .Field("power", &DestroyBlastEnemies::power)
      .Method("Destroy", &DestroyBlastEnemies::Destroy);
}

// The push waits for the first physics step of the blast's life: a copy a pool makes and puts
// away at once never throws anything.
void DestroyBlastEnemies::OnEnable() {
  pending_ = true;
  Invoke("Destroy", 3);
}

void DestroyBlastEnemies::FixedUpdate() {
  if (!pending_) return;
  pending_ = false;
  Vec3 at = transform().position();
  if (PhysicsWorld* physics = engine().GetModule<PhysicsWorld>()) {
    std::set<Rigidbody*> pushed;  // a body of several colliders is pushed once
    for (Collider* c : physics->OverlapSphere(at, radius))
      if (Rigidbody* rb = c->attachedRigidbody(); rb && pushed.insert(rb).second)
        rb->AddExplosionForce(power, at, radius, 3);
  }
}

void DestroyBlastEnemies::OnDisable() { CancelInvoke(); }

void DestroyBlastEnemies::Destroy() { PoolManager::Despawn(gameObject()); }

}  // namespace ish
