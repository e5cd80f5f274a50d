/*
 * Runs the level grid and the two ways into gameplay. An Unlock method fills the grid for one
 * family, SelectLevel stores the picked level and reveals the play button, and PlayLevel shows the
 * dialog and starts the load after a delay. Open world and free mode skip the grid: they store
 * their mode and load behind a second dialog with its own slot. LoadPending watches both paths
 * together, so a load waiting or running on one blocks PlayLevel and the direct modes alike.
 * FixedUpdate copies progress from whichever slot is filled to its bar.
 */
#include "game/frontend/LevelSelection.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/frontend/FrontendUtil.h"
#include "game/frontend/MenuLinks.h"
#include "game/gameplay/StoredProgress.h"

namespace ish {

ISH_COMPONENT(LevelSelection)

namespace {
constexpr double kLoadDelay = 2.5;  // seconds of game time between the press and the load
constexpr const char* kGameplayScene = "GamePlay";
constexpr const char* kMenuScene = "MainMenu";
}  // namespace

void LevelSelection::Bind(TypeBuilder<LevelSelection>& b) {
  b.Field("myAudio", &LevelSelection::myAudio)
      .Field("LoadingFiller", &LevelSelection::LoadingFiller)
      .Field("LoadingFiller_freemode", &LevelSelection::LoadingFiller_freemode)
      .Field("LoadingDailog", &LevelSelection::LoadingDailog)
      .Field("LoadingDailog_freemode", &LevelSelection::LoadingDailog_freemode)
      .Field("levelBtns", &LevelSelection::levelBtns)
      .Field("BtnText", &LevelSelection::BtnText)
      .Field("BtnHover", &LevelSelection::BtnHover)
      .Field("Selectbtn", &LevelSelection::Selectbtn)
      .Field("unlocklevels", &LevelSelection::unlocklevels)
      .Field("unlocklevels_Companion", &LevelSelection::unlocklevels_Companion)
      .Field("unlocklevels_advanced", &LevelSelection::unlocklevels_advanced)
      .Field("ClickSound", &LevelSelection::ClickSound)
      .Field("ClickSound_2", &LevelSelection::ClickSound_2)
      .Field("mode", &LevelSelection::mode)
      .Method("UnlockLevels", &LevelSelection::UnlockLevels)
      .Method("UnlockLevels_TankMode", &LevelSelection::UnlockLevels_TankMode)
      .Method("UnlockLevels_Air", &LevelSelection::UnlockLevels_Air)
      .Method("UnlockLevels_Advanced", &LevelSelection::UnlockLevels_Advanced)
      .Method("SelectLevel", &LevelSelection::SelectLevel)
      .Method("PlayLevel", &LevelSelection::PlayLevel)
      .Method("OpenWorld_Mode", &LevelSelection::OpenWorld_Mode)
      .Method("FreeMode", &LevelSelection::FreeMode)
      .Method("PlayLoading", &LevelSelection::PlayLoading)
      .Method("PlayFreeLoading", &LevelSelection::PlayFreeLoading)
      .Method("BackToMenu", &LevelSelection::BackToMenu)
      .Method("PlayClickSound", &LevelSelection::PlayClickSound);

}

void LevelSelection::Awake() { instance = this; }

void LevelSelection::Start() {
  // Only a starting value, since the menu can store another mode later; SelectLevel reads it
  // again.
  mode = front::ReadInt(*this, keys::kMode);
  Hide(Selectbtn, *this, "Selectbtn");
  // The load delay counts game time, so a scale left at zero would keep it from running out.
  engine().time().timeScale = 1;
}

// Works in two passes: the first locks every button and clears labels, highlights and the play
// button, the second opens what the stored value allows. Without the first pass, buttons opened
// for a family with more progress would stay open for the next one.
int LevelSelection::SetUpGrid(const char* unlockKey) {
  for (size_t i = 0; i < levelBtns.size(); ++i) {
    GameObject* g = levelBtns[i].get();
    Button* b = g ? g->GetComponent<Button>() : nullptr;
    if (b) b->interactable = false;
    else engine().log().Error("LevelSelection: levelBtns[{}] has no Button on {}", i, gameObject()->Path());
  }
  HideAll(BtnText, *this, "BtnText");
  // A new family starts with no pick: a highlight or Play button left from another family
  // would start a level other than the one shown.
  HideAll(BtnHover, *this, "BtnHover");
  Hide(Selectbtn, *this, "Selectbtn");
  // The value is the zero-based index of the last open level, not a count, hence the `<=` below. 0
  // opens level 1 alone and 2 opens levels 1 to 3; in a grid of ten, 15 opens all ten.
  const int n = front::ReadInt(*this, unlockKey);
  // A value past the grid opens every button there is rather than reaching outside it.
  for (int i = 0; i <= n && i < static_cast<int>(levelBtns.size()); ++i) {
    // A missing button is passed over quietly here because the first pass has already logged it.
    if (GameObject* g = levelBtns[static_cast<size_t>(i)].get())
      if (Button* b = g->GetComponent<Button>()) b->interactable = true;
    // The label list may be shorter than the button list, so it has its own bound.
    if (i < static_cast<int>(BtnText.size())) Show(BtnText[static_cast<size_t>(i)], *this, "BtnText");
  }
  return n;
}

void LevelSelection::UnlockLevels() { unlocklevels = SetUpGrid(keys::kUnlockedLevels); }
void LevelSelection::UnlockLevels_TankMode() { unlocklevels_Companion = SetUpGrid(keys::kUnlockedLevelsTank); }
// The air and advanced families both keep their value in unlocklevels_advanced, so it holds that
// of whichever was set up last.
void LevelSelection::UnlockLevels_Air() { unlocklevels_advanced = SetUpGrid(keys::kUnlockedLevelsAir); }
void LevelSelection::UnlockLevels_Advanced() { unlocklevels_advanced = SetUpGrid(keys::kUnlockedLevelsAdvanced); }

void LevelSelection::SelectLevel(int levelNo) {
  PlayOneShot(myAudio, ClickSound, *this, "myAudio");
  // Levels count from 1 here but from 0 in the lists and in storage: level 3 lights BtnHover[2]
  // and is stored as 2. A number outside the grid leaves the earlier pick as it was.
  if (levelNo < 1 || levelNo > static_cast<int>(levelBtns.size())) {
    engine().log().Error("LevelSelection: SelectLevel({}) names no level button on {}", levelNo, gameObject()->Path());
    return;
  }
  mode = front::ReadInt(*this, keys::kMode);
  Show(Selectbtn, *this, "Selectbtn");
  ShowOnly(BtnHover, levelNo - 1, *this, "BtnHover");
  // The key depends on the stored mode, so the mode has to be written before a level is picked. A
  // mode with no key stores nothing.
  if (const char* key = KeysForMode(mode).chooseLevel) front::WriteInt(*this, key, levelNo - 1);
}

bool LevelSelection::LoadPending() const {
  // One press, one load: a second press while the dialog is up would load twice.
  return IsInvoking("PlayLoading") || IsInvoking("PlayFreeLoading") || asyncLevelLoad || asyncLevelLoad_freemode;
}

void LevelSelection::PlayLevel() {
  if (LoadPending()) return;
  Show(LoadingDailog, *this, "LoadingDailog");
  // The callback is named by string, and LoadPending asks for the same string; rename all of them
  // together.
  Invoke("PlayLoading", kLoadDelay);
}

void LevelSelection::PlayLoading() {
  StartCoroutine(LevelLoading(kGameplayScene));
  ShowInterstitial(*this);
}

Routine LevelSelection::LevelLoading(std::string sceneName) {
  co_await LoadBehindDialog(*this, sceneName, asyncLevelLoad, LoadingDailog, "LoadingDailog");
}

Routine LevelSelection::FreeLoading(std::string sceneName) {
  co_await LoadBehindDialog(*this, sceneName, asyncLevelLoad_freemode, LoadingDailog_freemode, "LoadingDailog_freemode");
}

void LevelSelection::StartDirectLoad(int storedMode) {
  // Checked before the mode is written, so a late press cannot change the stored mode under a load
  // already on its way.
  if (LoadPending()) return;
  front::WriteInt(*this, keys::kMode, storedMode);
  PlayOneShot(myAudio, ClickSound, *this, "myAudio");
  Show(LoadingDailog_freemode, *this, "LoadingDailog_freemode");
  Invoke("PlayFreeLoading", kLoadDelay);
}

void LevelSelection::OpenWorld_Mode() { StartDirectLoad(kModeOpenWorld); }
void LevelSelection::FreeMode() { StartDirectLoad(kModeFree); }

void LevelSelection::PlayFreeLoading() {
  StartCoroutine(FreeLoading(kGameplayScene));
  ShowInterstitial(*this);
}

void LevelSelection::BackToMenu() {
  PlayClickSound();
  // Uses the same slot as a level load, so a pending return to the menu also makes LoadPending
  // true.
  StartCoroutine(LevelLoading(kMenuScene));
}

void LevelSelection::PlayClickSound() {
  if (AudioSource* a = myAudio.get()) a->Play();
  else engine().log().Error("LevelSelection: myAudio is not set on {}", gameObject()->Path());
}

void LevelSelection::FixedUpdate() {
  // One flag for both bars gives at most one warning per step.
  bool missing = false;
  if (asyncLevelLoad) {
    if (Image* img = LoadingFiller.get()) img->fillAmount = asyncLevelLoad->progress;
    else missing = true;
  }
  if (asyncLevelLoad_freemode) {
    if (Image* img = LoadingFiller_freemode.get()) img->fillAmount = asyncLevelLoad_freemode->progress;
    else missing = true;
  }
  if (missing) engine().log().Warn("Async not loaded!");
}

}  // namespace ish
