/*
 * Plays three timed shots over one set and hands play back through EndStep.
 */
#include "game/cutscenes/CutScene6.h"

#include "engine/core/Engine.h"

namespace ish {

ISH_COMPONENT(CutScene6)

void CutScene6::Bind(TypeBuilder<CutScene6>& b) { BindCommon(b); }

Routine CutScene6::startcutscene() {
  Show(_Scene, 0, true);
  Show(Cam, 0, true);
  co_await WaitForSeconds(Shot(0));
  Show(Cam, 1, true);
  co_await WaitForSeconds(Shot(1));
  // Camera 0 is not switched off, so it is still active alongside camera 2.
  Show(Cam, 1, false);
  Show(Cam, 2, true);
  co_await WaitForSeconds(Shot(2));
  EndStep(true);
}

}  // namespace ish
