/*
 * Launches itself with one forward impulse, reacts to at most one contact with the player per
 * flight, then goes back through PoolManager. The three trigger callbacks share the flag once:
 * whichever reports the player first calls Hit and closes the other two. OnEnable clears the flag
 * and starts the lifetime timer, which Hit replaces with a short one.
 */
#include "game/enemies/EnemyMissileObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/GameManager.h"
#include "platform/weapons/PoolManager.h"

namespace ish {

ISH_COMPONENT(EnemyMissileObject)

void EnemyMissileObject::Bind(TypeBuilder<EnemyMissileObject>& b) {
  b.Field("Lifetime", &EnemyMissileObject::Lifetime)
      .Field("Speed", &EnemyMissileObject::Speed)
      .Field("PlayerDamageCounter", &EnemyMissileObject::PlayerDamageCounter)
      .Field("HitParticles", &EnemyMissileObject::HitParticles)
      .Method("Finish", &EnemyMissileObject::Finish);
}

// Every launch, the first and each one out of the pool, starts a fresh flight.
void EnemyMissileObject::OnEnable() {
  once = false;
  if (Rigidbody* rb = GetComponent<Rigidbody>()) rb->AddForce(transform().forward() * Speed, ForceMode::Impulse);
  Invoke("Finish", Lifetime);
}

// A Finish still pending from this flight would otherwise cut short the next one when the object
// is reused.
void EnemyMissileObject::OnDisable() { CancelInvoke(); }

void EnemyMissileObject::Finish() { PoolManager::Despawn(gameObject()); }

// Raises the flag first, because the missile stays active for another 0.1 s and must ignore
// further contacts. The effect appears above units over the player's origin: 1 for a harmful
// entry, 3 for a graze.
void EnemyMissileObject::Hit(GameObject& player, float above, bool hurts) {
  once = true;
  if (hurts)
    if (GameManager* gm = Need(GameManager::instance, *this, "GameManager")) gm->ReducePlayerHealth(1.5f);
  if (GameObject* fx = HitParticles.get())
    PoolManager::Spawn(engine(), fx, player.transform().position() + Vec3{0, above, 0}, player.transform().rotation());
  CancelInvoke("Finish");
  Invoke("Finish", 0.1);
}

void EnemyMissileObject::OnTriggerEnter(Collider& other) {
  if (!once && other.gameObject()->CompareTag("Player")) Hit(*other.gameObject(), 1, true);
}

// Grazing the player (already inside when made, or on the way out) shows the hit but does no harm.
void EnemyMissileObject::OnTriggerStay(Collider& other) {
  if (!once && other.gameObject()->CompareTag("Player")) Hit(*other.gameObject(), 3, false);
}
void EnemyMissileObject::OnTriggerExit(Collider& other) {
  if (!once && other.gameObject()->CompareTag("Player")) Hit(*other.gameObject(), 3, false);
}

}  // namespace ish
