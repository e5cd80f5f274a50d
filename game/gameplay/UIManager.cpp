#include "game/gameplay/UIManager.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace ish {

ISH_COMPONENT(UIManager)

void UIManager::Bind(TypeBuilder<UIManager>& b) {
  b.Field("missile", &UIManager::missile)
      .Field("PauseDialouge", &UIManager::PauseDialouge)
      .Field("LoadingDialouge", &UIManager::LoadingDialouge)
      .Field("WinDialouge", &UIManager::WinDialouge)
      .Field("LoseDialouge", &UIManager::LoseDialouge)
      .Field("Next", &UIManager::Next)
      .Field("currentPoints", &UIManager::currentPoints)
      .Field("gainedPTS", &UIManager::gainedPTS)
      .Field("freemodePTS", &UIManager::freemodePTS)
      .Field("totalPTS", &UIManager::totalPTS)
      .Field("scorePopUp", &UIManager::scorePopUp)
      .Field("totalcoins", &UIManager::totalcoins)
      .Field("victoryImg", &UIManager::victoryImg)
      .Field("levelcompletehurdle", &UIManager::levelcompletehurdle)
      .Field("levelcompleteDestroyObjects", &UIManager::levelcompleteDestroyObjects)
      .Field("TaskCompleted", &UIManager::TaskCompleted)
      .Field("hidecanvas", &UIManager::hidecanvas)
      .Field("levelInfo", &UIManager::levelInfo)
      .Field("levelinfoText", &UIManager::levelinfoText)
      .Field("mode", &UIManager::mode)
      .Field("iscomplete", &UIManager::iscomplete)
      .Method("AddToVehicleReward", &UIManager::AddToVehicleReward)
      .Method("ShowLevelPoints", &UIManager::ShowLevelPoints)
      .Method("PlayerVictory", &UIManager::PlayerVictory)
      .Method("WinDelay", &UIManager::WinDelay)
      .Method("WinAnimationDelay", &UIManager::WinAnimationDelay)
      .Method("LoseDelay", &UIManager::LoseDelay)
      .Method("timeover", &UIManager::timeover)
      .Method("LoseTimeDelay", &UIManager::LoseTimeDelay)
      .Method("GameOverUI", &UIManager::GameOverUI)
      .Method("UnlockLevel", &UIManager::UnlockLevel)
      .Method("OpenWorldTaskCompleted", &UIManager::OpenWorldTaskCompleted)
      .Method("ReloadTask2", &UIManager::ReloadTask2)
      .Method("Pause", &UIManager::Pause)
      .Method("Resume", &UIManager::Resume)
      .Method("Restart", &UIManager::Restart)
      .Method("Menu", &UIManager::Menu)
      .Method("NextLevel", &UIManager::NextLevel)
      .Method("Loading", &UIManager::Loading)
      .Method("MissileLaunch", &UIManager::MissileLaunch)
      .Method("VoiceOverSOunds", &UIManager::VoiceOverSOunds)
      .Method("showcanvas", &UIManager::showcanvas);
}

void UIManager::Awake() { instance = this; }
void UIManager::Start() {}
void UIManager::Update() {}
void UIManager::AddToReward(int enemyPoints, bool enemy) {}
void UIManager::AddToVehicleReward(int enemyPoints) {}
void UIManager::ShowLevelPoints() {}
void UIManager::PlayerVictory() {}
void UIManager::WinDelay() {}
void UIManager::WinAnimationDelay() {}
void UIManager::LoseDelay() {}
void UIManager::timeover() {}
void UIManager::LoseTimeDelay() {}
void UIManager::GameOverUI(bool result) {}
void UIManager::UnlockLevel() {}
void UIManager::OpenWorldTaskCompleted() {}
void UIManager::ReloadTask2() {}
void UIManager::Pause() {}
void UIManager::Resume() {}
void UIManager::Restart() {}
void UIManager::Menu() {}
void UIManager::NextLevel() {}
Routine UIManager::Loading(std::string sceneName) { co_return; }
void UIManager::MissileLaunch(bool launch) {}
void UIManager::VoiceOverSOunds() {}
void UIManager::showcanvas() {}
void UIManager::SetHudVisible(bool visible) {}
void UIManager::Reward(int enemyPoints, bool enemy, bool voiceOver, double victoryDelay) {}
void UIManager::DestroyLevelEndObjects() {}
void UIManager::RequestInterstitial() {}

}  // namespace ish
