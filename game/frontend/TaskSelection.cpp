#include "game/frontend/TaskSelection.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/frontend/FrontendUtil.h"
#include "game/gameplay/StoredProgress.h"

namespace ish {

ISH_COMPONENT(TaskSelection)

namespace {
// The task grid was written against "Gameplay"; scene names are exact, and the gameplay scene
// is "GamePlay".
constexpr const char* kGameplayScene = "GamePlay";
}  // namespace

void TaskSelection::Bind(TypeBuilder<TaskSelection>& b) {
  b.Field("LevelButtons", &TaskSelection::LevelButtons)
      .Field("AudioPlayer", &TaskSelection::AudioPlayer)
      .Field("ClickSound", &TaskSelection::ClickSound)
      .Field("LoadingDialog", &TaskSelection::LoadingDialog)
      .Field("LoadingImage", &TaskSelection::LoadingImage)
      .Field("IsLoading", &TaskSelection::IsLoading)
      .Field("LevelsUnlocked", &TaskSelection::LevelsUnlocked)
      .Method("TaskButtonPress", &TaskSelection::TaskButtonPress)
      .Method("BackButtonMain", &TaskSelection::BackButtonMain)
      .Method("PlayClickSound", &TaskSelection::PlayClickSound);
}

void TaskSelection::Awake() {
  LevelsUnlocked = front::ReadInt(*this, keys::kUnlockedLevels);
  for (int i = 0; i <= LevelsUnlocked && i < static_cast<int>(LevelButtons.size()); ++i) {
    GameObject* g = LevelButtons[static_cast<size_t>(i)].get();
    if (Button* b = g ? g->GetComponent<Button>() : nullptr) b->interactable = true;
    else engine().log().Error("TaskSelection: LevelButtons[{}] has no Button on {}", i, gameObject()->Path());
  }
}

void TaskSelection::Update() {
  if (!IsLoading || !asyncLevelLoad) return;
  if (Image* img = LoadingImage.get()) img->fillAmount = asyncLevelLoad->progress;
}

Routine TaskSelection::LoadScene(std::string sceneName) {
  Show(LoadingDialog, *this, "LoadingDialog");
  co_await LoadBehindDialog(*this, sceneName, asyncLevelLoad, LoadingDialog, "LoadingDialog");
  IsLoading = IsLoading && asyncLevelLoad;  // the bar stops with a failed load
}

void TaskSelection::TaskButtonPress(int i) {
  if (asyncLevelLoad) return;  // one press, one load
  front::WriteInt(*this, keys::kSelectedLevel, i);
  // A task button starts that open-world task: the gameplay scene reads the mode and the
  // task index, not the pressed button.
  front::WriteInt(*this, keys::kMode, kModeOpenWorld);
  front::WriteInt(*this, keys::kCurrentLevelOpenWorld, i);
  StartCoroutine(LoadScene(kGameplayScene));
  IsLoading = true;
  PlayClickSound();
}

void TaskSelection::BackButtonMain() {
  if (asyncLevelLoad) return;
  StartCoroutine(LoadScene("MainMenu"));
  PlayClickSound();
}

void TaskSelection::PlayClickSound() { PlayOneShot(AudioPlayer, ClickSound, *this, "AudioPlayer"); }

}  // namespace ish
