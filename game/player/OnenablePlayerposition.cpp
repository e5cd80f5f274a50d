/*
 * Copies the marker's position and rotation to the game manager's active player. Manager and
 * player must be set before this is enabled, as nothing is tried again later.
 */
#include "game/player/OnenablePlayerposition.h"

#include "game/gameplay/GameManager.h"

namespace ish {

ISH_COMPONENT(OnenablePlayerposition)

void OnenablePlayerposition::Bind(TypeBuilder<OnenablePlayerposition>& b) {
  b.Field("playerposition", &OnenablePlayerposition::playerposition);
}

void OnenablePlayerposition::OnEnable() {
  GameManager* gm = GameManager::instance.get();
  GameObject* p = gm ? gm->activePlayer.get() : nullptr;
  GameObject* at = playerposition.get();
  if (!p || !at) return;
  p->transform().SetPosition(at->transform().position());
  p->transform().SetRotation(at->transform().rotation());
}

}  // namespace ish
