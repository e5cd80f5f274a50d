/*
 * ReduceEnemyHealth does all the work: it takes the damage off health and, at zero or below,
 * spawns the explosion, pays, leaves the wreck and destroys the car.
 */
#include "game/enemies/CarDamageNew.h"

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "game/gameplay/UIManager.h"
#include "platform/weapons/PoolManager.h"

namespace ish {

ISH_COMPONENT(CarDamageNew)

void CarDamageNew::Bind(TypeBuilder<CarDamageNew>& b) {
  b.Field("destroyedCar", &CarDamageNew::destroyedCar)
      .Field("health", &CarDamageNew::health)
      .Field("blast", &CarDamageNew::blast)
      .Field("dead", &CarDamageNew::dead)
      .Method("ReduceEnemyHealth", &CarDamageNew::ReduceEnemyHealth);
}

void CarDamageNew::ReduceEnemyHealth(float damage) {
  health -= damage;
  if (health > 0) return;
  Vec3 at = transform().position();
  if (GameObject* b = blast.get()) PoolManager::Spawn(engine(), b, at + Vec3{0, 1, 0}, Quat{});
  // Destroy takes effect at the end of the frame, so another hit can still arrive; it ends here,
  // with no second payment or wreck.
  if (dead) return;
  if (UIManager* ui = Need(UIManager::instance, *this, "UIManager")) ui->AddToReward(50, false);
  dead = true;
  if (GameObject* wreck = destroyedCar.get()) engine().Instantiate(wreck, at, transform().rotation());
  engine().Destroy(gameObject());
}

}  // namespace ish
