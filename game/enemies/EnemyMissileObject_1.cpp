/*
 * Flies on one forward impulse and turns trigger entries into damage by tag, with hitFrame_ as the
 * only flight state. It is -1 until the first hit and then holds that frame's index, which
 * OnTriggerEnter uses to accept further hits of the same frame. OnEnable resets it for each
 * launch.
 */
#include "game/enemies/EnemyMissileObject_1.h"

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/GameManager.h"
#include "platform/weapons/PoolManager.h"

namespace ish {

ISH_COMPONENT(EnemyMissileObject_1)

void EnemyMissileObject_1::Bind(TypeBuilder<EnemyMissileObject_1>& b) {
  b.Field("Lifetime", &EnemyMissileObject_1::Lifetime)
      .Field("Speed", &EnemyMissileObject_1::Speed)
      .Field("once", &EnemyMissileObject_1::once)
      .Field("blast", &EnemyMissileObject_1::blast)
      .Method("delaydestroy", &EnemyMissileObject_1::delaydestroy);
}

void EnemyMissileObject_1::OnEnable() {
  hitFrame_ = -1;
  if (Rigidbody* rb = GetComponent<Rigidbody>()) rb->AddForce(transform().forward() * Speed, ForceMode::Impulse);
  Invoke("delaydestroy", Lifetime);
}

void EnemyMissileObject_1::OnDisable() { CancelInvoke(); }

void EnemyMissileObject_1::delaydestroy() { PoolManager::Despawn(gameObject()); }

// Damage adds up within the hit frame: entering one Player and one head collider costs 3.5 + 0.1 =
// 3.6, with the blast shown for the Player one only.
void EnemyMissileObject_1::OnTriggerEnter(Collider& other) {
  // Spent at the end of the frame of its first hit: every player collider it entered in that
  // frame counts, none after.
  if (hitFrame_ >= 0 && hitFrame_ != engine().frameIndex()) return;
  GameObject* o = other.gameObject();
  float damage = 0;
  if (o->CompareTag("Player")) {
    damage = 3.5f;
    if (GameObject* b = blast.get()) PoolManager::Spawn(engine(), b, transform().position() + Vec3{0, 0.1f, 0}, Quat{});
  } else if (o->CompareTag("head")) {
    damage = 0.1f;
  } else {
    return;  // scenery and other enemies: the missile flies on
  }
  if (GameManager* gm = Need(GameManager::instance, *this, "GameManager")) gm->ReducePlayerHealth(damage);
  // Only the first hit swaps the lifetime timer for a zero delay. Despawning directly here would
  // end the missile before the frame's other colliders are counted.
  if (hitFrame_ < 0) {
    hitFrame_ = engine().frameIndex();
    CancelInvoke("delaydestroy");
    Invoke("delaydestroy", 0);
  }
}

}  // namespace ish
