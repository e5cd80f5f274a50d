/*
 * Deals 1000 damage once per trigger entry, choosing the receiving component by the object's tag.
 * A tagged object that lacks the component is left alone, and staying inside the volume adds
 * nothing.
 */
#include "game/enemies/LaserDestroyer.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/enemies/DamageManager.h"
#include "game/enemies/EnemyFireGroundedRobot.h"

namespace ish {

ISH_COMPONENT(LaserDestroyer)

void LaserDestroyer::Bind(TypeBuilder<LaserDestroyer>&) {}

void LaserDestroyer::OnTriggerEnter(Collider& other) {
  GameObject* o = other.gameObject();
  if (o->CompareTag("Enemy"))
    if (auto* robot = o->GetComponent<EnemyFireGroundedRobot>()) robot->ReduceEnemyHealth(1000);
  if (o->CompareTag("TrafficCar"))
    if (auto* car = o->GetComponent<DamageManager>()) car->ApplyDamage(1000);
}

}  // namespace ish
