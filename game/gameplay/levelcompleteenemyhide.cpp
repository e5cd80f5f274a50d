/*
 * Deactivates, without destroying, an object that enters the trigger tagged "Enemy" or
 * "FlyingBullet"; the tag is read on the collider's own object.
 */
#include "game/gameplay/levelcompleteenemyhide.h"

#include "engine/physics/Collider.h"

namespace ish {

ISH_COMPONENT(levelcompleteenemyhide)

void levelcompleteenemyhide::Bind(TypeBuilder<levelcompleteenemyhide>&) {}

void levelcompleteenemyhide::OnTriggerEnter(Collider& other) {
  GameObject* g = other.gameObject();
  if (g && (g->CompareTag("Enemy") || g->CompareTag("FlyingBullet"))) g->SetActive(false);
}

}  // namespace ish
