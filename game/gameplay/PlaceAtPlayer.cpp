#include "game/gameplay/PlaceAtPlayer.h"

#include "engine/core/Engine.h"
#include "game/gameplay/GameManager.h"

namespace ish {

ISH_COMPONENT(PlaceAtPlayer)

void PlaceAtPlayer::Bind(TypeBuilder<PlaceAtPlayer>&) {}

void PlaceAtPlayer::OnEnable() {
  GameManager* gm = GameManager::instance.get();
  GameObject* player = gm ? gm->activePlayer.get() : nullptr;
  if (!player) return;  // nothing to stand around: stay where the data put it
  transform().SetPosition(player->transform().position());
}

}  // namespace ish
