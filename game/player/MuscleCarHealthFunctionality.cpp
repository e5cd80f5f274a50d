/*
 * Direct calls and the weapon message both end in ReduceEnemyHealth, which at zero health takes
 * one of two paths chosen by the "Vehicle" tag. A tagged object is swapped for its wreck within
 * the call. Any other shows a blast, switches off its health display, colliders and driver, and
 * stays until a delayed removal. Both paths set Dead, which makes later damage do nothing.
 */
#include "game/player/MuscleCarHealthFunctionality.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/PlayerUtil.h"

namespace ish {

ISH_COMPONENT(MuscleCarHealthFunctionality)

void MuscleCarHealthFunctionality::Bind(TypeBuilder<MuscleCarHealthFunctionality>& b) {
  b.Field("EnemyHealth", &MuscleCarHealthFunctionality::EnemyHealth)
      .Field("HealthCanvas", &MuscleCarHealthFunctionality::HealthCanvas)
      .Field("BlastObject", &MuscleCarHealthFunctionality::BlastObject)
      .Field("BlastLocation", &MuscleCarHealthFunctionality::BlastLocation)
      .Field("audioSource", &MuscleCarHealthFunctionality::audioSource)
      .Field("DestructionObjectB", &MuscleCarHealthFunctionality::DestructionObjectB)
      .Field("TriggerCollider", &MuscleCarHealthFunctionality::TriggerCollider)
      .Field("BodyCollider", &MuscleCarHealthFunctionality::BodyCollider)
      .Field("RobotEnemy", &MuscleCarHealthFunctionality::RobotEnemy)
      .Field("TowerGun", &MuscleCarHealthFunctionality::TowerGun)
      .Field("Dead", &MuscleCarHealthFunctionality::Dead)
      .Field("once", &MuscleCarHealthFunctionality::once)
      .Field("onceDead", &MuscleCarHealthFunctionality::onceDead)
      .Field("BlastSound", &MuscleCarHealthFunctionality::BlastSound)
      .Field("LowPitch", &MuscleCarHealthFunctionality::LowPitch)
      .Field("HighPitch", &MuscleCarHealthFunctionality::HighPitch)
      .Field("DestroyedCar", &MuscleCarHealthFunctionality::DestroyedCar)
      .Method("ReduceEnemyHealth", &MuscleCarHealthFunctionality::ReduceEnemyHealth)
      .Method("ApplyDamage", &MuscleCarHealthFunctionality::ApplyDamage)
      .Method("PlayExplosionSound", &MuscleCarHealthFunctionality::PlayExplosionSound)
      .Method("KillEnemy", &MuscleCarHealthFunctionality::KillEnemy);
}

void MuscleCarHealthFunctionality::Awake() {
  // The object's own source replaces an assigned one, even when it has none; the explosion is then
  // silent.
  if (!gameObject()->CompareTag("Vehicle")) audioSource = GetComponent<AudioSource>();
}

void MuscleCarHealthFunctionality::ApplyDamage(const DamageRecord& d) { ReduceEnemyHealth(static_cast<float>(d.Damage)); }

// Health of exactly 0 is death: 100 less 100 kills. Negative damage adds health with no upper
// limit.
void MuscleCarHealthFunctionality::ReduceEnemyHealth(float damage) {
  if (Dead) return;
  EnemyHealth -= damage;
  if (EnemyHealth > 0) return;
  if (gameObject()->CompareTag("Vehicle")) return BecomeWreck();
  if (GameObject* blast = BlastObject.get()) {
    const Transform* at = TowerGun ? &transform() : (BlastLocation ? &BlastLocation->transform() : nullptr);
    if (!at) at = &transform();  // no blast point set: explode where it stands
    // The blast is removed after 1.5 s, before the dying object itself goes.
    engine().Destroy(engine().Instantiate(blast, at->position(), at->rotation()), 1.5);
  }
  player::SetOn(HealthCanvas, false);
  Dead = true;
  // The object stays for another 2.5 s, so its colliders go off now; otherwise it would still
  // block the way and take hits.
  if (BoxCollider* c = TriggerCollider.get()) c->SetEnabled(false);
  if (BoxCollider* c = BodyCollider.get()) c->SetEnabled(false);
  // The driver is found by its type name, so its header is not needed here. Left on, it could go
  // on driving a dead car until removal.
  if (!RobotEnemy)
    if (Component* driver = gameObject()->GetComponent("EnemyCarAI")) driver->SetEnabled(false);
  if (!once) {
    once = true;
    PlayExplosionSound();
    KillEnemy();
  }
}

void MuscleCarHealthFunctionality::BecomeWreck() {
  // Dead as well, so a second blow in the same frame does not leave a second wreck.
  Dead = true;
  // Mesh and wreck pose come from the top of the hierarchy, collider and obstacle from this
  // object. Only this object is destroyed, so a separate root stays with its mesh hidden.
  GameObject& root = transform().root().gameObject() ? *transform().root().gameObject() : *gameObject();
  // Goes off before the wreck is created, so the wreck does not appear inside a live collider.
  if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
  if (NavMeshObstacle* obstacle = GetComponent<NavMeshObstacle>()) obstacle->SetEnabled(false);
  if (MeshRenderer* mesh = root.GetComponent<MeshRenderer>()) mesh->SetEnabled(false);
  if (GameObject* wreck = DestroyedCar.get())
    engine().Instantiate(wreck, root.transform().position(), root.transform().rotation());
  engine().Destroy(gameObject());
}

void MuscleCarHealthFunctionality::PlayExplosionSound() {
  AudioSource* s = audioSource.get();
  if (!s) return;
  s->volume = 0.7f;
  // A new pitch for each explosion keeps several from sounding alike.
  s->pitch = engine().random().Range(LowPitch, HighPitch);
  s->PlayOneShot(BlastSound);
}

void MuscleCarHealthFunctionality::KillEnemy() {
  if (RobotEnemy) player::SetOn(DestructionObjectB, false);
  // The source fetched in Awake sits on this object, so destroying it at once would cut the
  // explosion sound short.
  engine().Destroy(gameObject(), 2.5);
}

}  // namespace ish
