/*
 * Plays two timed shots, switching camera 1 on while camera 0 is still active, and then hands play
 * back through EndStep.
 */
#include "game/cutscenes/CutScene2.h"

#include "engine/core/Engine.h"

namespace ish {

ISH_COMPONENT(CutScene2)

void CutScene2::Bind(TypeBuilder<CutScene2>& b) { BindCommon(b); }

Routine CutScene2::startcutscene() {
  Show(_Scene, 0, true);
  Show(Cam, 0, true);
  co_await WaitForSeconds(Shot(0));
  Show(Cam, 1, true);
  co_await WaitForSeconds(Shot(1));
  EndStep(true);
}

}  // namespace ish
