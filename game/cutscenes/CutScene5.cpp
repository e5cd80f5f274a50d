/*
 * Waits for time entry 0, then has EndStep restore the hidden objects, player and HUD.
 */
#include "game/cutscenes/CutScene5.h"

#include "engine/core/Engine.h"

namespace ish {

ISH_COMPONENT(CutScene5)

void CutScene5::Bind(TypeBuilder<CutScene5>& b) {
  // Bound without BindCommon, leaving out _Scene, Cam and falseScene, which startcutscene does not
  // use.
  b.Field("time", &CutSceneBase::time)
      .Field("hidecanVas", &CutSceneBase::hidecanVas)
      .Field("OffBG", &CutSceneBase::OffBG)
      .Method("startcutscene", &CutScene5::startcutscene);
}

Routine CutScene5::startcutscene() {
  co_await WaitForSeconds(Shot(0));
  EndStep(true);
}

}  // namespace ish
