/*
 * Runs a one-object scene: the inherited OnEnable calls TakeOutOfPlay, then starts startcutscene,
 * which ends by handing play back.
 */
#include "game/cutscenes/CutScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "game/gameplay/GameManager.h"

namespace ish {

ISH_COMPONENT(CutScene)

void CutScene::Bind(TypeBuilder<CutScene>& b) {
  b.Field("_Scene", &CutScene::_Scene)
      .Method("startcutscene", &CutScene::startcutscene)
      .Method("falseScene", &CutScene::falseScene);
}

// The base version is not called, so hidecanVas and OffBG stay as they are.
void CutScene::TakeOutOfPlay() {
  if (GameManager* gm = Need(GameManager::instance, *this, "GameManager"))
    if (GameObject* p = gm->activePlayer.get()) p->SetActive(false);
}

Routine CutScene::startcutscene() {
  if (GameObject* g = _Scene.get()) g->SetActive(true);
  co_await WaitForSeconds(0.1);
  // False because no listed objects were hidden, so there are none to bring back.
  EndStep(false);
}

void CutScene::falseScene() {
  if (GameObject* g = _Scene.get()) g->SetActive(false);
}

}  // namespace ish
