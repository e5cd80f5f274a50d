/*
 * Re-aims in LateUpdate, after the frame's Update calls have moved things.
 */
#include "game/enemies/LookAtConstraint.h"

#include "engine/core/Engine.h"
#include "game/gameplay/GameManager.h"

namespace ish {

ISH_COMPONENT(LookAtConstraint)

void LookAtConstraint::Bind(TypeBuilder<LookAtConstraint>& b) {
  b.Field("target", &LookAtConstraint::target).Field("keepLevel", &LookAtConstraint::keepLevel);
}

void LookAtConstraint::LateUpdate() {
  GameObject* t = target.get();
  // The fallback is looked up every frame and not stored in target, so it follows a change of
  // player form.
  if (!t)
    if (GameManager* gm = GameManager::instance.get()) t = gm->activePlayer.get();
  if (!t) return;
  Vec3 me = transform().position();
  Vec3 at = t->transform().position();
  if (keepLevel) at.y = me.y;
  // Skips a zero-length direction.
  if (Distance(me, at) > 1e-4f) transform().LookAt(at);
}

}  // namespace ish
