/*
 * Keeps an enemy car's health. Hits come in through ReduceEnemyHealth, which lowers it and, at
 * zero or below, spawns explosions, pays, leaves a wreck and destroys the car. Update redraws the
 * bar and also destroys the car, with no pay or wreck, once UIManager says the level is complete.
 */
#include "game/enemies/CarDamageAi.h"

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Image.h"
#include "game/gameplay/UIManager.h"
#include "platform/weapons/PoolManager.h"

namespace ish {

ISH_COMPONENT(CarDamageAi)

void CarDamageAi::Bind(TypeBuilder<CarDamageAi>& b) {
  b.Field("destroyedCar", &CarDamageAi::destroyedCar)
      .Field("health", &CarDamageAi::health)
      .Field("blast", &CarDamageAi::blast)
      .Field("Effectblast", &CarDamageAi::Effectblast)
      .Field("healthbar", &CarDamageAi::healthbar)
      .Field("dead", &CarDamageAi::dead)
      .Field("destroyPoints", &CarDamageAi::destroyPoints)
      .Field("carenemy", &CarDamageAi::carenemy)
      .Method("ReduceEnemyHealth", &CarDamageAi::ReduceEnemyHealth);
}

void CarDamageAi::Update() {
  // The scale is fixed at 100, so the default health of 40 starts the bar at 0.4.
  if (Image* bar = healthbar.get()) bar->fillAmount = health / 100;
  if (UIManager* ui = UIManager::instance.get(); ui && ui->iscomplete) engine().Destroy(gameObject());
}

void CarDamageAi::ReduceEnemyHealth(float damage) {
  health -= damage;
  if (Image* bar = healthbar.get()) bar->fillAmount = health / 100;
  if (health > 0) return;
  Vec3 at = transform().position();
  // Draws 0 to 6, the upper bound being excluded, hence the seven templates; a pick past the end
  // of a shorter list is logged and the death goes on.
  int r = engine().random().Range(0, 7);
  if (!blast.empty() && blast[0]) PoolManager::Spawn(engine(), blast[0].get(), at + Vec3{0, 1.5f, 0}, Quat{});
  else engine().log().Error("CarDamageAi on {}: blast needs one template", gameObject()->Path());
  if (r < static_cast<int>(Effectblast.size()) && Effectblast[r])
    PoolManager::Spawn(engine(), Effectblast[r].get(), at + Vec3{0, 4, -2}, Quat{});
  else
    engine().log().Error("CarDamageAi on {}: Effectblast needs seven templates", gameObject()->Path());
  // Stops a further hit on a car already dead from paying or leaving a wreck again.
  if (dead) return;
  if (carenemy)
    if (UIManager* ui = Need(UIManager::instance, *this, "UIManager")) ui->AddToReward(destroyPoints, false);
  dead = true;
  if (GameObject* wreck = destroyedCar.get()) engine().Instantiate(wreck, at, transform().rotation());
  engine().Destroy(gameObject());
}

}  // namespace ish
