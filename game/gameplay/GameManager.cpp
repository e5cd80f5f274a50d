/*
 * Sets up one level and keeps its running state. Awake reads the stored mode and level and makes
 * the robot the active form; Start opens the HUD and calls StartLevel, which picks the level
 * object, copies its time limit, places the player and branches by mode. Closing an info panel
 * leads through HideInfoPanel to the first enemy wave or, in open world, to the first checkpoint.
 * activeLevel, LevelMg and levelNo belong together, so a task change has to refresh all three.
 */
#include "game/gameplay/GameManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/LevelStatistics.h"
#include "game/gameplay/LevelStats.h"
#include "game/gameplay/QuestTimer.h"
#include "game/gameplay/StoredProgress.h"
#include "game/gameplay/TimerUI.h"
#include "game/gameplay/UIManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/character/ThirdPersonFollowCamera.h"
#include "platform/minimap/Minimap.h"

namespace ish {

ISH_COMPONENT(GameManager)

namespace {
// Scene references may be left empty; Show and SetText skip those, so callers need no checks of
// their own.
void Show(const Ref<GameObject>& obj, bool on) {
  if (GameObject* g = obj.get()) g->SetActive(on);
}
void SetText(const Ref<Text>& t, const std::string& s) {
  if (Text* p = t.get()) p->text = s;
}
// One whole UTF-8 character starting at s[i], so the typer never shows half a letter.
size_t CharLength(const std::string& s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte tells the length: 0xC3 shifted right by 5 is 6, so two bytes. A stray
  // continuation byte counts as one, which keeps the typer moving forward.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  // Text cut off in the middle of a character must not be read past its end.
  return std::min(n, s.size() - i);
}
}  // namespace

void GameManager::Awake() {
  // Set in Awake so that other components can find the manager from their Start on.
  instance = this;
  Prefs* prefs = Prefs::Of(engine());
  if (!prefs) engine().log().Error("GameManager: no stored settings; playing the scene values");
  auto read = [&](const char* key) { return prefs ? prefs->GetInt(key) : 0; };
  mode = read(keys::kMode);
  robotselection = read(keys::kVehicleIndex);
  switch (mode) {
    case kModeClassic: levelNo = read(keys::kCurrentLevel); break;
    case kModeTank: levelNo = read(keys::kCurrentLevelTank); break;
    case kModeAdvanced:
      levelNo = read(keys::kCurrentLevelAdvanced);
      advanced = read(keys::kAdvanced);
      break;
    case kModeOpenWorld: levelNo = read(keys::kCurrentLevelOpenWorld); break;
    default: break;  // free mode keeps the scene's level
  }
  for (auto* form : {&robotPlayer, &carPlayer, &truckPlayer, &ElephantPlayer, &wolfPlayer, &lionPlayer})
    Show(*form, false);
  // Must be set before Start, because SP_Player moves whatever form activePlayer names.
  activePlayer = robotPlayer;
  SetMinimapTarget(robotPlayer.get());
  Show(robotPlayer, true);
  Show(mainCamera, true);
  engine().audioListenerVolume = 1;
}

void GameManager::Start() {
  // One slot per enemy of the first wave. The clamp keeps a negative count from turning into a
  // huge size_t. The zeros make point 0 count as taken in that wave.
  randomPoints.assign(static_cast<size_t>(std::max(alwaysActiveEnemies, 0)), 0);
  Show(generalUI, true);
  Show(bars, true);
  StartLevel();
  // The name must match a bound method; the delay leaves the start points in place while
  // StartLevel uses them.
  Invoke("ClearMemory", 3);
}

void GameManager::OnDestroy() {
  // A newer manager may already have taken the static over, and its entry must stay.
  if (instance == this) instance = nullptr;
}

// Gives the child at index, or a substitute with a warning. With 10 children, index 12 becomes 2
// when wrapping and 9 when not; a negative index becomes 0. Returns null only for a missing or
// empty container.
GameObject* GameManager::PickLevel(const Ref<GameObject>& container, int index, bool wrap) const {
  GameObject* c = container.get();
  int n = c ? c->transform().childCount() : 0;
  if (n == 0) {
    engine().log().Error("GameManager: {} has no level objects", wrap ? "OpenWorldLevels" : "Levels");
    return nullptr;
  }
  if (index >= 0 && index < n) return c->transform().GetChild(index)->gameObject();
  // Past the end: tasks start over from the first, levels replay the last one.
  int picked = index < 0 ? 0 : wrap ? index % n : n - 1;
  engine().log().Warn("GameManager: level index {} has no level object; playing {}", index, picked);
  return c->transform().GetChild(picked)->gameObject();
}

void GameManager::StartLevel() {
  SetText(levelnotext, mode == kModeFree ? "FREE MODE " : "LEVEL " + std::to_string(levelNo + 1));
  if (mode == kModeOpenWorld) {
    Show(OpenWorldLevels, true);
    // The task object is picked but not activated here; ShowLevel does that later.
    activeLevel = PickLevel(OpenWorldLevels, levelNo, true);
    LevelMg = activeLevel ? activeLevel->GetComponent<LevelStatistics>() : nullptr;
  } else {
    activeLevel = PickLevel(Levels, mode == kModeFree ? 0 : levelNo, false);
    Show(activeLevel, true);
  }
  // Needs activeLevel from the branch above, and has to come before targetTime is handed to the
  // TimerUI below.
  levelStats = activeLevel ? activeLevel->GetComponent<LevelStats>() : nullptr;
  if (levelStats) targetTime = levelStats->time;
  else engine().log().Error("GameManager: level object has no LevelStats");
  SP_Player();
  if (UIManager* ui = Need(UIManager::instance, *this, "UIManager")) ui->ShowLevelPoints();
  // Freezes full health as the scale of the bar; later changes to playerHealth are measured
  // against it.
  temphealth = playerHealth;
  if (Image* bar = healthbar.get()) bar->fillAmount = 1;
  if (TimerUI* t = Need(TimerUI::instance, *this, "TimerUI")) t->myTime = targetTime;

  switch (mode) {
    case kModeFree:
      // Free mode has no end: its clock is hidden, so it never counts down to a time-out.
      Show(timer, false);
      Show(levelbar, false);
      Show(freemodebar, true);
      Invoke("SpawnEnemy", 2);
      break;
    case kModeOpenWorld:
      engine().audioListenerVolume = 1;
      EnableFollowCamera();
      SetText(levelnotext, "Task: " + std::to_string(levelNo + 1));
      Show(QuestTime, true);
      if (QuestTimer* q = Need(QuestTimer::instance, *this, "QuestTimer")) q->myTime = 15;
      for (auto* o : {&timer, &levelbar, &openworldbar, &Pickupvehicles}) Show(*o, false);
      for (auto& b : transformationBtn) Show(b, false);
      SP_Player();
      break;
    case kModeClassic:
      // Classic levels from the sixth on (levelNo is 0-based) schedule their first wave right
      // here, while earlier ones get it from HideInfoPanel.
      if (levelNo >= 5) {
        engine().audioListenerVolume = 1;
        Invoke("SpawnEnemy", 2);
        Show(player_Canvas, true);
        EnableFollowCamera();
      }
      Analytics::Progression(engine(), "start", "Classic_ModeLevel No" + std::to_string(levelNo) + " Start");
      break;
    default:
      break;  // play begins when the objective box closes
  }
}

void GameManager::SP_Player() {
  GameObject* starts = playerPosition.get();
  int n = starts ? starts->transform().childCount() : 0;
  // Also the case once ClearMemory has destroyed the start points, so the player can only be
  // placed in the first seconds of the scene.
  if (n == 0) {
    engine().log().Error("GameManager: SP_Player: no player start points");
    return;
  }
  Transform& point = *starts->transform().GetChild(engine().random().Range(0, n));
  if (GameObject* p = activePlayer.get()) {
    p->transform().SetPosition(point.position());
    p->transform().SetRotation(point.rotation());
  }
}

void GameManager::ClearMemory() {
  // Destroys the start points, which are of use only during set-up.
  if (GameObject* p = playerPosition.get()) engine().Destroy(p);
}

void GameManager::SetHealthFill() {
  // Health 60 on a scale of 80 fills 0.75 of the bar. A scale of 0 gives an empty bar instead of a
  // division by zero.
  if (Image* bar = healthbar.get()) bar->fillAmount = temphealth > 0 ? playerHealth / temphealth : 0;
}

void GameManager::ReducePlayerHealth(float damage) {
  playerHealth -= damage;
  SetHealthFill();
  // deadOnce lets the defeat through a single time, so further hits after death don't schedule
  // LoseDelay again.
  if (playerHealth <= 0 && deadOnce) {
    gameOver = true;
    deadOnce = false;
    if (UIManager* ui = Need(UIManager::instance, *this, "UIManager")) ui->Invoke("LoseDelay", 2.5);
  }
}

void GameManager::IncreaseHealth() {
  Show(healthEffect, true);
  playerHealth += 20;
  SetHealthFill();
}

void GameManager::ActivateObjectiveBox(std::string message) {
  SetText(Levelinfopaneltext, "");
  Show(Levelinfopanel, true);
  // A newer objective replaces the one still being typed instead of mixing letters with it.
  if (typer_) StopCoroutine(typer_);
  typer_ = StartCoroutine(Typer(std::move(message)));
}

// Appends to the panel text character by character, so the caller must clear the text first. It
// takes the message by value because the coroutine outlives the call that started it.
Routine GameManager::Typer(std::string instruction) {
  co_await WaitForSeconds(0.04);
  for (size_t i = 0; i < instruction.size();) {
    size_t n = CharLength(instruction, i);
    if (Text* t = Levelinfopaneltext.get()) {
      if (auto* sound = t->GetComponent<AudioSource>()) sound->Play();
      t->text += instruction.substr(i, n);
    }
    // Advances even when the text is gone, so the loop still ends.
    i += n;
    co_await WaitForSeconds(0.04);
  }
}

void GameManager::ActivateOpenWorld(std::string message) {
  SetText(openworldpaneltext, "");
  Show(openworldinfopanel, true);
  SetText(openworldpaneltext, message);
}

void GameManager::Promptmessage(std::string message) {
  SetText(messagetext, message);
  Show(messageprompt, true);
  Invoke("Hidepromptmessage", 2.5);
}

void GameManager::Hidepromptmessage() {
  Show(messageprompt, false);
  if (UIManager* ui = Need(UIManager::instance, *this, "UIManager")) ui->SetHudVisible(true);
  // Puts game time back to normal speed, whatever scale was set before.
  engine().time().timeScale = 1;
}

void GameManager::Cutscenemessage(std::string message) {
  SetText(cutscenetext, message);
  Show(cutscenedialogue, true);
}

void GameManager::HideInfoPanel() {
  Show(Levelinfopanel, false);
  Show(openworldinfopanel, false);
  // Open world has no wave to schedule: its enemies come from spawn markers, and SpawnArray has no
  // kinds for that mode.
  if (mode == kModeOpenWorld) {
    StartingGame();
  } else {
    Invoke("SpawnEnemy", 2);
    Show(player_Canvas, true);
  }
  engine().audioListenerVolume = 1;
}

void GameManager::RefreshKillTexts() {
  SetText(enemydestroyer, std::to_string(robotdestroycounter));
  // Without a task record the total keeps its old text, while the kill count is still updated.
  if (LevelStatistics* mg = LevelMg.get()) SetText(totalenemy, std::to_string(mg->NumberOfenemies));
}

void GameManager::StartingGame() {
  LevelStatistics* mg = LevelMg.get();
  if (!mg) {
    engine().log().Error("GameManager: StartingGame: no LevelStatistics on the task");
    return;
  }
  if (!mg->Checkpoints.empty()) Show(mg->Checkpoints[0], true);
  RefreshKillTexts();
}

void GameManager::EnemyIterator() {
  robotdestroycounter += 1;
  RefreshKillTexts();
}

void GameManager::ShowLevel() {
  Show(QuestTime, false);
  Show(Calling, false);
  Show(activeLevel, true);
  Show(player_Canvas, true);
  engine().audioListenerVolume = 1;
}

void GameManager::ChangeLevel() {
  Prefs* prefs = Prefs::Of(engine());
  // The stored task number may have moved on since Awake, so it is read again; without stored
  // settings the current one stays.
  levelNo = prefs ? prefs->GetInt(keys::kCurrentLevelOpenWorld) : levelNo;
  SetText(levelnotext, "LEVEL: " + std::to_string(levelNo + 1));
  activeLevel = PickLevel(OpenWorldLevels, levelNo, true);
  Show(activeLevel, true);
  LevelMg = activeLevel ? activeLevel->GetComponent<LevelStatistics>() : nullptr;
  if (LevelStatistics* mg = LevelMg.get()) {
    // The checkpoint is chosen by task number, and a list too short for it shows none. levelNo is
    // used unwrapped here, unlike in PickLevel.
    if (levelNo >= 0 && levelNo < static_cast<int>(mg->Checkpoints.size())) Show(mg->Checkpoints[levelNo], true);
  }
  RefreshKillTexts();
}

void GameManager::SetMinimapTarget(GameObject* target) {
  if (Minimap* m = minimap.get()) m->SetTarget(target);
}

void GameManager::EnableFollowCamera() {
  GameObject* cam = mainCamera.get();
  auto* follow = cam ? cam->GetComponent<ThirdPersonFollowCamera>() : nullptr;
  if (follow) follow->SetEnabled(true);
  else engine().log().Error("GameManager: mainCamera has no ThirdPersonFollowCamera");
}

}  // namespace ish
