#include "game/enemies/DamageManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "game/gameplay/UIManager.h"

namespace ish {

ISH_COMPONENT(DamageManager)

void DamageManager::Bind(TypeBuilder<DamageManager>& b) {
  b.Field("Effect", &DamageManager::Effect)
      .Field("destroyedvehicle", &DamageManager::destroyedvehicle)
      .Field("HP", &DamageManager::HP)
      .Field("LatestHit", &DamageManager::LatestHit)
      .Method("ApplyDamage", &DamageManager::ApplyDamage)
      .Method("Dead", &DamageManager::Dead);
}

void DamageManager::Hurt(int damage) {
  HP -= damage;
  if (HP <= 0) Dead();
}

void DamageManager::ApplyDamage(int damage) {
  // A car its death already switched off (or sent back to its pool) is out of play.
  if (HP < 0 || !gameObject()->activeInHierarchy()) return;
  Hurt(damage);
}

void DamageManager::SpawnEffects() {
  Vec3 at = transform().position();
  Quat rot = transform().rotation();
  if (GameObject* fx = Effect.get()) engine().Instantiate(fx, at, rot);
  if (GameObject* wreck = destroyedvehicle.get()) engine().Instantiate(wreck, at, rot);
}

void DamageManager::Dead() {
  if (Effect) SpawnEffects();
  if (UIManager* ui = Need(UIManager::instance, *this, "UIManager")) ui->AddToReward(50, false);
  gameObject()->SetActive(false);
  gameObject()->SendMessage("OnDead", {}, false);
}

}  // namespace ish
