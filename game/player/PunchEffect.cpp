#include "game/player/PunchEffect.h"

#include "engine/physics/Collider.h"
#include "game/player/PlayerUtil.h"

namespace ish {

ISH_COMPONENT(PunchEffect)

void PunchEffect::OnTriggerEnter(Collider& other) {
  // Only bodies are struck: an enemy's noticing range is a trigger volume around it.
  GameObject* g = other.isTrigger ? nullptr : other.gameObject();
  if (!g) return;
  if (g->CompareTag("Enemy")) {
    Ref<GameObject> hit = g;  // the first blow may destroy it
    player::HurtEnemyRobot(*g, kRobotDamage);
    if (GameObject* still = hit.get()) player::HurtEnemyCar(*still, kCarDamage);
  } else if (g->CompareTag("TrafficCar")) {
    player::HurtTrafficCar(*g, kTrafficDamage);
  }
}

}  // namespace ish
