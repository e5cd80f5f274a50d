/*
 * Takes a level from its first reward to the next scene load. Rewards add up in currentPoints, and
 * reaching the pointsToWin of the level's stats starts a chain of delayed calls, PlayerVictory
 * then WinDelay, that ends in GameOverUI(true). Defeats come in through LoseDelay or timeover. The
 * flags victoryStarted, defeated, resultShown and taskCompleted keep these paths from repeating or
 * overlapping. Progress is kept in Prefs under keys chosen by mode, and scene changes go through
 * one coroutine, Loading, guarded by LoadUnderWay.
 */
#include "game/gameplay/UIManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/ads/MediatedAds_Multiple.h"
#include "game/frontend/SoundHandler.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelStats.h"
#include "game/gameplay/PlayerWallet.h"
#include "game/gameplay/StoredProgress.h"
#include "platform/analytics/Analytics.h"
#include "platform/weapons/WeaponLauncher.h"

namespace ish {

ISH_COMPONENT(UIManager)

void UIManager::Bind(TypeBuilder<UIManager>& b) {
  // Invoke finds its target by string, so a method used in a delayed call, such as "PlayerVictory"
  // or "WinDelay", must be spelled the same here and in the call.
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
      .Method("AddToReward", &UIManager::AddToReward)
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

namespace {
// An unset reference is skipped, so a scene may leave out any panel without breaking the flow.
void Show(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->SetActive(on);
}
void Say(const Ref<Text>& t, const std::string& s) {
  if (Text* x = t.get()) x->text = s;
}
}  // namespace

void UIManager::OnDestroy() {
  // If another UIManager has already claimed the slot in its Awake, destroying the older one must
  // not clear the newer reference.
  if (instance == this) instance = nullptr;
}

void UIManager::Awake() {
  instance = this;
  // Time scale and volume belong to the engine, not to this object, and pausing or losing sets
  // both to 0, so a new manager puts them back to 1.
  engine().time().timeScale = 1;
  engine().audioListenerVolume = 1;
}

void UIManager::Start() {
  if (Prefs* p = Prefs::Of(engine())) mode = p->GetInt(keys::kMode);
}

// ---- rewards ----

void UIManager::AddToReward(int enemyPoints, bool enemy) { Reward(enemyPoints, enemy, true, 1.0); }

// Vehicle kills give no voice-over and spawn no enemy, and they wait 5 s instead of 1 s before the
// victory.
void UIManager::AddToVehicleReward(int enemyPoints) { Reward(enemyPoints, false, false, 5.0); }

// Shared path of both rewards: `enemy` asks GameManager for a spawn, and `victoryDelay` is the
// wait between reaching the target and PlayerVictory.
void UIManager::Reward(int enemyPoints, bool enemy, bool voiceOver, double victoryDelay) {
  if (voiceOver) Invoke("VoiceOverSOunds", 1.0);
  Say(scorePopUp, "+ " + std::to_string(enemyPoints));
  if (Text* t = scorePopUp.get()) t->gameObject()->SetActive(true);
  if (PlayerWallet* w = Need(PlayerWallet::instance, *this, "PlayerWallet")) w->SetTotalGolds(enemyPoints);
  GameManager* gm = Need(GameManager::instance, *this, "GameManager");
  if (enemy && gm) gm->SpawnEnemy();
  // The sum is made in 64 bits and clamped, so it cannot overflow: 2147483600 + 500 stays at
  // 2147483647 instead of turning negative.
  long long sum = static_cast<long long>(currentPoints) + enemyPoints;
  currentPoints = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
  ShowLevelPoints();

  LevelStats* stats = gm ? gm->levelStats.get() : nullptr;
  // Without stats there is no target, so points still count but nothing is won. Meeting the target
  // exactly is enough: with 1000 to win, 800 + 200 passes this test.
  if (!stats || currentPoints < stats->pointsToWin) return;
  // One victory per level; and none once the level was lost (a late kill after the player's
  // death must not open the win screen over the lose screen).
  if (victoryStarted || defeated || (gm && gm->gameOver)) return;
  // Raised here and not in PlayerVictory, so that LoseDelay and timeover already see the win while
  // the delay is still running.
  victoryStarted = true;
  SetHudVisible(false);
  Show(levelcompletehurdle, true);
  Invoke("PlayerVictory", victoryDelay);
}

void UIManager::ShowLevelPoints() {
  Say(gainedPTS, std::to_string(currentPoints));
  Say(freemodePTS, std::to_string(currentPoints));
  GameManager* gm = GameManager::instance.get();
  if (LevelStats* stats = gm ? gm->levelStats.get() : nullptr) Say(totalPTS, std::to_string(stats->pointsToWin));
}

// ---- victory ----

void UIManager::PlayerVictory() {
  engine().audioListenerVolume = 0;
  Show(victoryImg, true);
  if (GameManager* gm = Need(GameManager::instance, *this, "GameManager")) Show(gm->activePlayer, false);
  DestroyLevelEndObjects();
  // This wait adds to the one in Reward: the win screen opens about 6 s after the target is
  // reached, or 10 s for a vehicle kill. It counts game time, so time must keep running meanwhile.
  Invoke("WinDelay", 5.0);
}

void UIManager::WinDelay() {
  iscomplete = true;
  GameOverUI(true);
}

// Opens the win screen without setting iscomplete, unlike WinDelay; whichever comes second is
// stopped by resultShown.
void UIManager::WinAnimationDelay() { GameOverUI(true); }

// ---- defeats ----

void UIManager::LoseDelay() {
  if (victoryStarted) {
    engine().log().Info("LoseDelay: the level is already won; no lose screen");
    return;
  }
  GameOverUI(false);
}

void UIManager::timeover() {
  if (victoryStarted) {
    engine().log().Info("timeover: the level is already won; no time-out");
    return;
  }
  // A time-out opens the lose screen directly and not through GameOverUI, so it leaves resultShown
  // unset, destroys no level-end objects and requests no ad. Setting `defeated` keeps later
  // rewards from starting a victory.
  defeated = true;
  if (GameManager* gm = Need(GameManager::instance, *this, "GameManager")) Show(gm->levelfailedsound, true);
  Show(LoseDialouge, true);
  engine().time().timeScale = 0;
}

void UIManager::LoseTimeDelay() { timeover(); }

void UIManager::GameOverUI(bool result) {
  // The results are shown once: a second call would add the points to "LevelPoints" again.
  if (resultShown) {
    engine().log().Info("GameOverUI: the results are already on screen");
    return;
  }
  resultShown = true;
  engine().audioListenerVolume = 0;
  GameManager* gm = Need(GameManager::instance, *this, "GameManager");
  Prefs* prefs = Prefs::Of(engine());
  if (result) {
    if (gm) Show(gm->levelcompletesound, true);
    Show(WinDialouge, true);
    PlayerWallet* w = Need(PlayerWallet::instance, *this, "PlayerWallet");
    Say(totalcoins, std::to_string(w ? w->GetTotalGolds() : 0));
    if (prefs) {
      // Adds this level's points to the stored total with the same clamping as in Reward: 1200
      // stored and 800 scored give 2000.
      long long lp = static_cast<long long>(prefs->GetInt(keys::kLevelPoints)) + currentPoints;
      prefs->SetInt(keys::kLevelPoints, static_cast<int>(std::clamp<long long>(
                                            lp, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    }
    const int levelNo = gm ? gm->levelNo : 0;
    // The last level has nothing after it to unlock. The next-level button is hidden as soon as
    // one of the four stored levels equals kLastLevelIndex, whatever the current mode.
    if (levelNo >= kLastLevelIndex) {
      if (prefs) {
        for (const char* k : {keys::kCurrentLevel, keys::kCurrentLevelTank, keys::kCurrentLevelAir,
                              keys::kCurrentLevelAdvanced})
          if (prefs->GetInt(k) == kLastLevelIndex) Show(Next, false);
      }
    } else {
      UnlockLevel();
    }
    Analytics::Progression(engine(), "start", "Level " + std::to_string(levelNo) + " Won");
  } else {
    defeated = true;
    DestroyLevelEndObjects();
    engine().audioListenerVolume = 0;
    Show(LoseDialouge, true);
    if (gm) Show(gm->levelfailedsound, true);
    // Only a defeat stops time; delayed calls on game time then stand still until the time scale
    // is raised again.
    engine().time().timeScale = 0;
  }
  RequestInterstitial();
}

void UIManager::UnlockLevel() {
  ModeKeys k = KeysForMode(mode);
  Prefs* prefs = Prefs::Of(engine());
  if (!k.unlockCurrent || !prefs) return;
  int unlocked = prefs->GetInt(k.unlockedKey);
  // Only finishing the newest unlocked level opens another: current 3 with unlocked 3 stores 4,
  // while replaying level 1 leaves 3 in place. A mode without an unlockCurrent key never gets this
  // far.
  if (prefs->GetInt(k.unlockCurrent) == unlocked) prefs->SetInt(k.unlockedKey, unlocked + 1);
}

// ---- open world ----

void UIManager::OpenWorldTaskCompleted() {
  // A task completes once: a repeated signal must not skip the next task.
  if (taskCompleted) return;
  taskCompleted = true;
  // The unlock check reads the stored progress now, before NextLevel adds to it five seconds
  // later.
  UnlockLevel();
  SetHudVisible(false);
  Show(TaskCompleted, true);
  Invoke("ReloadTask2", 5.0);
}

void UIManager::ReloadTask2() { NextLevel(); }

// ---- pause and scene changes ----

void UIManager::Pause() {
  engine().audioListenerVolume = 0;
  Show(PauseDialouge, true);
  engine().time().timeScale = 0;
  MissileLaunch(false);
  engine().audioListenerVolume = 0;
  RequestInterstitial();
}

void UIManager::Resume() {
  engine().audioListenerVolume = 1;
  Show(PauseDialouge, false);
  MissileLaunch(true);
  engine().time().timeScale = 1;
  engine().audioListenerVolume = 1;
}

// False before the first load and again once a load has finished, even a failed one, so the player
// can retry.
bool UIManager::LoadUnderWay() const { return asyncOperation && !asyncOperation->isDone; }

void UIManager::Restart() {
  if (LoadUnderWay()) return;
  // The stored level is left as it is, so the same scene loads again for the same level; NextLevel
  // loads it too but raises the level first.
  StartCoroutine(Loading("GamePlay"));
}

void UIManager::Menu() {
  if (LoadUnderWay()) return;
  StartCoroutine(Loading("MainMenu"));
}

void UIManager::NextLevel() {
  // A second press while the next level loads must not skip a level.
  if (LoadUnderWay()) return;
  ModeKeys k = KeysForMode(mode);
  Prefs* prefs = Prefs::Of(engine());
  // Written before the load starts, so the new scene finds the raised value, for instance 5 after
  // level 4.
  if (k.nextLevel && prefs) prefs->SetInt(k.nextLevel, prefs->GetInt(k.nextLevel) + 1);
  StartCoroutine(Loading("GamePlay"));
}

// The name is taken by value because the coroutine still needs it after the wait, when a caller's
// temporary string would be gone.
Routine UIManager::Loading(std::string sceneName) {
  Show(LoadingDialouge, true);
  auto op = engine().LoadSceneAsync(sceneName);
  // Stored so that LoadUnderWay can turn away further presses. The lambda holds its own shared
  // pointer, which keeps the operation alive through the wait even if this member changes.
  asyncOperation = op;
  auto done = [op] { return op->isDone; };  // named: see WaitUntil in Routine.h
  co_await WaitUntil(done);
  if (op->failed) {
    // The engine has logged why; the player stays in the level.
    engine().log().Error("Loading: \"{}\" could not be loaded; staying in this scene", sceneName);
    Show(LoadingDialouge, false);
  }
}

void UIManager::MissileLaunch(bool launch) {
  // The launchers sit on the listed objects or on their gun children, switched on or not.
  for (auto& m : missile)
    if (GameObject* g = m.get())
      for (WeaponLauncher* l : g->GetComponentsInChildren<WeaponLauncher>(true)) l->SetHoming(launch);
}

void UIManager::VoiceOverSOunds() {
  if (SoundHandler* s = Need(SoundHandler::instance, *this, "SoundHandler")) s->PlayVoiceOverSound();
}

// Releases a UserMessages prompt: that one hides the HUD and stops time, and this undoes both.
void UIManager::showcanvas() {
  SetHudVisible(true);
  engine().time().timeScale = 1;
}

void UIManager::SetHudVisible(bool visible) {
  for (auto& c : hidecanvas) Show(c, visible);
}

// Used at both ends of a level, by PlayerVictory and by the losing branch of GameOverUI.
void UIManager::DestroyLevelEndObjects() {
  for (auto& o : levelcompleteDestroyObjects)
    if (GameObject* g = o.get()) engine().Destroy(g);
}

void UIManager::RequestInterstitial() {
  if (MediatedAds_Multiple* ads = Need(MediatedAds_Multiple::instance, *this, "MediatedAds_Multiple"))
    ads->CallPrimary_Secondary_Interstitial();
}

}  // namespace ish
