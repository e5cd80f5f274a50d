#pragma once
// The gameplay scene's screen controller: pays rewards, decides and runs the victory, opens
// the win and lose screens, writes the unlock and next-level progress, pauses and resumes,
// and loads the next scene. Its delays are delayed calls by name (game time).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"

namespace ish {

class Text;

class UIManager : public Component {
 public:
  static inline Ref<UIManager> instance;

  // Objects carrying missile launchers; their homing is off while paused.
  std::vector<Ref<GameObject>> missile;
  Ref<GameObject> PauseDialouge, LoadingDialouge, WinDialouge, LoseDialouge;
  Ref<GameObject> Next;  // the win screen's next-level button
  int currentPoints = 0;  // points scored in this level
  Ref<Text> gainedPTS, freemodePTS, totalPTS;  // level bar, free-mode bar, points to win
  Ref<Text> scorePopUp;   // "+ 500" after each reward
  Ref<Text> totalcoins;   // coin total on the win screen
  Ref<GameObject> victoryImg;           // victory banner
  Ref<GameObject> levelcompletehurdle;  // barrier raised when the target is reached
  std::vector<Ref<GameObject>> levelcompleteDestroyObjects;  // destroyed when the level ends
  Ref<GameObject> TaskCompleted;  // open-world task-complete panel
  // HUD canvases that prompts, cut-scenes, the call countdown and the results hide.
  std::vector<Ref<GameObject>> hidecanvas;
  Ref<GameObject> levelInfo;  // pickup information panel (filled by the boarding code)
  Ref<Text> levelinfoText;
  int mode = 0;           // the stored "mode", read on the first frame
  bool iscomplete = false;  // set when the win screen opens; enemy cars stop on it
  // Set once the victory sequence has run: later rewards that reach the target again
  // schedule nothing more (one banner, one win screen, one "LevelPoints" addition).
  bool victoryStarted = false;
  bool defeated = false;      // a lose screen opened (health or time)
  bool resultShown = false;   // GameOverUI ran
  bool taskCompleted = false; // the open-world task's completion was handled
  std::shared_ptr<AsyncOperation> asyncOperation;  // the background load in progress

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void AddToReward(int enemyPoints, bool enemy);
  void AddToVehicleReward(int enemyPoints);
  void ShowLevelPoints();
  void PlayerVictory();
  void WinDelay();
  void WinAnimationDelay();
  void LoseDelay();
  void timeover();
  void LoseTimeDelay();
  void GameOverUI(bool result);
  void UnlockLevel();
  void OpenWorldTaskCompleted();
  void ReloadTask2();
  void Pause();
  void Resume();
  void Restart();
  void Menu();
  void NextLevel();
  Routine Loading(std::string sceneName);
  void MissileLaunch(bool launch);
  void VoiceOverSOunds();
  void showcanvas();
  // Shows or hides every object of `hidecanvas` (prompts and cut-scenes use it too).
  void SetHudVisible(bool visible);

  static void Bind(TypeBuilder<UIManager>& b);

 private:
  bool LoadUnderWay() const;
  void Reward(int enemyPoints, bool enemy, bool voiceOver, double victoryDelay);
  void DestroyLevelEndObjects();
  void RequestInterstitial();
};

}  // namespace ish
