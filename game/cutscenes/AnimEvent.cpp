/*
 * Animation clips reach these handlers by the names bound here; EnemyShoot copies the bullet
 * template at the spawn point and sends it along that point's forward axis.
 */
#include "game/cutscenes/AnimEvent.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

namespace ish {

ISH_COMPONENT(AnimEvent)

void AnimEvent::Bind(TypeBuilder<AnimEvent>& b) {
  b.Field("bulletParticle", &AnimEvent::bulletParticle)
      .Field("bulletSpawnPoint", &AnimEvent::bulletSpawnPoint)
      .Field("bulletSpeed", &AnimEvent::bulletSpeed)
      .Method("EnemyShoot", &AnimEvent::EnemyShoot)
      .Method("DoubleGallop", &AnimEvent::DoubleGallop)
      .Method("EnemyShoot_Left", &AnimEvent::EnemyShoot_Left)
      .Method("DragonRoar", &AnimEvent::DragonRoar)
      .Method("DragonFly", &AnimEvent::DragonFly);
}

void AnimEvent::EnemyShoot() {
  GameObject* spawn = bulletSpawnPoint.get();
  GameObject* bullet = bulletParticle.get();
  // Without a spawn point the shot is dropped silently, while a missing bullet template is logged
  // as an error.
  if (!spawn) return;
  if (!bullet) {
    engine().log().Error("AnimEvent: {}: bulletParticle is not set", gameObject()->Path());
    return;
  }
  Transform& at = spawn->transform();
  GameObject* shot = engine().Instantiate(bullet, at.position(), at.rotation());
  // A bullet without a Rigidbody is still created, but gets no velocity here.
  if (auto* body = shot->GetComponent<Rigidbody>()) body->velocity = at.forward() * bulletSpeed;
}

}  // namespace ish
