/*
 * Forwards the damage of each DamageRecord to the CarDamageAi in enmy and does not call the base's
 * ApplyDamage.
 */
#include "game/enemies/DamageManager_Car.h"

#include "engine/core/Engine.h"
#include "game/enemies/CarDamageAi.h"

namespace ish {

ISH_COMPONENT(DamageManager_Car)

void DamageManager_Car::Bind(TypeBuilder<DamageManager_Car>& b) {
  b.Base<DamageReceiver>().Field("enmy", &DamageManager_Car::enmy);
}

void DamageManager_Car::ApplyDamage(const DamageRecord& d) {
  // Stored before the forward, so LatestHit is already current while ReduceEnemyHealth runs.
  LatestHit = d.Owner;
  if (CarDamageAi* health = enmy.get()) health->ReduceEnemyHealth(static_cast<float>(d.Damage));
  else engine().log().Error("DamageManager_Car on {}: enmy must be set", gameObject()->Path());
}

}  // namespace ish
