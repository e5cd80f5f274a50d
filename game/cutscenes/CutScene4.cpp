/*
 * Plays four timed shots over one set, each wait read from time by shot index, before EndStep
 * hands play back.
 */
#include "game/cutscenes/CutScene4.h"

#include "engine/core/Engine.h"

namespace ish {

ISH_COMPONENT(CutScene4)

void CutScene4::Bind(TypeBuilder<CutScene4>& b) { BindCommon(b); }

Routine CutScene4::startcutscene() {
  Show(_Scene, 0, true);
  Show(Cam, 0, true);
  co_await WaitForSeconds(Shot(0));
  Show(Cam, 1, true);
  co_await WaitForSeconds(Shot(1));
  Show(Cam, 2, true);
  co_await WaitForSeconds(Shot(2));
  // Cameras 0 and 1 stay active; just camera 2 is switched off.
  Show(Cam, 2, false);
  Show(Cam, 3, true);
  co_await WaitForSeconds(Shot(3));
  EndStep(true);
}

}  // namespace ish
