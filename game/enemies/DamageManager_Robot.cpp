/*
 * Forwards the damage of each DamageRecord to the robot in enmy and does not call the base's
 * ApplyDamage.
 */
#include "game/enemies/DamageManager_Robot.h"

#include "engine/core/Engine.h"
#include "game/enemies/EnemyFireGroundedRobot.h"

namespace ish {

ISH_COMPONENT(DamageManager_Robot)

void DamageManager_Robot::Bind(TypeBuilder<DamageManager_Robot>& b) {
  b.Base<DamageReceiver>().Field("enmy", &DamageManager_Robot::enmy);
}

void DamageManager_Robot::ApplyDamage(const DamageRecord& d) {
  // Updated even for a hit the robot then ignores because it has not noticed the player.
  LatestHit = d.Owner;
  if (EnemyFireGroundedRobot* health = enmy.get()) health->ReduceEnemyHealth(static_cast<float>(d.Damage));
  else engine().log().Error("DamageManager_Robot on {}: enmy must be set", gameObject()->Path());
}

}  // namespace ish
