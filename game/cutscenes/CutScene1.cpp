/*
 * Steps through the timed shots, swapping the shot object and its subtitle each time, then clears
 * both and hands play back through EndStep.
 */
#include "game/cutscenes/CutScene1.h"

#include "engine/core/Engine.h"

namespace ish {

ISH_COMPONENT(CutScene1)

void CutScene1::Bind(TypeBuilder<CutScene1>& b) {
  BindCommon(b);
  b.Field("dialoguee", &CutScene1::dialoguee)
      .Field("cutdialogue", &CutScene1::cutdialogue)
      .Field("cutsceneText", &CutScene1::cutsceneText);
}

void CutScene1::TakeOutOfPlay() {
  CutSceneBase::TakeOutOfPlay();
  if (GameObject* box = cutdialogue.get()) box->SetActive(true);
}

Routine CutScene1::startcutscene() {
  for (size_t k = 0; k < kShots; ++k) {
    // falseScene hides the whole _Scene list, so the previous shot is gone before shot k appears.
    if (k > 0) falseScene();
    Show(_Scene, k, true);
    if (Text* t = cutsceneText.get()) t->text = k < dialoguee.size() ? dialoguee[k] : std::string{};
    co_await WaitForSeconds(Shot(k));
  }
  falseScene();
  // EndStep closes GameManager's cutscenedialogue, not this box.
  if (GameObject* box = cutdialogue.get()) box->SetActive(false);
  EndStep(true);
}

}  // namespace ish
