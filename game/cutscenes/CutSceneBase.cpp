#include "game/cutscenes/CutSceneBase.h"

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelStatistics.h"
#include "game/gameplay/UIManager.h"

namespace ish {

namespace {
void SetActive(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->SetActive(on);
}
void SetAll(const std::vector<Ref<GameObject>>& list, bool on) {
  for (const auto& o : list) SetActive(o, on);
}
}  // namespace

void CutSceneBase::OnEnable() {
  TakeOutOfPlay();
  StartCoroutine(startcutscene());
}

void CutSceneBase::TakeOutOfPlay() {
  SetAll(hidecanVas, false);
  SetActive(OffBG, false);
  if (GameManager* gm = Need(GameManager::instance, *this, "GameManager")) SetActive(gm->activePlayer, false);
}

void CutSceneBase::falseScene() { SetAll(_Scene, false); }

double CutSceneBase::Shot(size_t k) {
  if (k < time.size()) return time[k];
  engine().log().Error("{}: {}: time has no entry for shot {}", typeName(), gameObject()->Path(), k);
  return 0;
}

void CutSceneBase::Show(const std::vector<Ref<GameObject>>& list, size_t k, bool on) {
  if (k < list.size()) {
    SetActive(list[k], on);
    return;
  }
  engine().log().Error("{}: {}: {} has no entry {}", typeName(), gameObject()->Path(), &list == &Cam ? "Cam" : "_Scene",
                       k);
}

void CutSceneBase::EndStep(bool restoreListed) {
  if (restoreListed) {
    SetAll(hidecanVas, true);
    SetActive(OffBG, true);
  }
  if (UIManager* ui = Need(UIManager::instance, *this, "UIManager")) ui->SetHudVisible(true);
  GameManager* gm = Need(GameManager::instance, *this, "GameManager");
  if (!gm) return;
  SetActive(gm->cutscenedialogue, false);
  SetActive(gm->activePlayer, true);
  // Counted last: the stage it completes may start the next scene at once, and that one
  // must find the player and the HUD as play left them, not have them shown again under it.
  // Outside the open world there is no task record and nothing is counted.
  if (LevelStatistics* mg = gm->LevelMg.get()) mg->UpdateKillCount();
}

}  // namespace ish
