#include "game/enemies/DestroyBlastEnemies.h"

#include <set>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace ish {

ISH_COMPONENT(DestroyBlastEnemies)

void DestroyBlastEnemies::Bind(TypeBuilder<DestroyBlastEnemies>& b) {
  b.Field("radius", &DestroyBlastEnemies::radius)
      .Field("power", &DestroyBlastEnemies::power)
      .Method("Destroy", &DestroyBlastEnemies::Destroy);
}

void DestroyBlastEnemies::Awake() {
  Vec3 at = transform().position();
  if (PhysicsWorld* physics = engine().GetModule<PhysicsWorld>()) {
    std::set<Rigidbody*> pushed;  // a body of several colliders is pushed once
    for (Collider* c : physics->OverlapSphere(at, radius))
      if (Rigidbody* rb = c->attachedRigidbody(); rb && pushed.insert(rb).second)
        rb->AddExplosionForce(power, at, radius, 3);
  }
  engine().Destroy(gameObject(), 3);
}

void DestroyBlastEnemies::Destroy() { engine().Destroy(gameObject()); }

}  // namespace ish
