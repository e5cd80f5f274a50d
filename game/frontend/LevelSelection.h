#pragma once
// The level choice panel: a grid of level buttons per family, the pick stored under the mode's
// current-level key, and the gameplay scene loaded behind a loading dialog.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"

namespace ish {

class AudioSource;
class Image;

class LevelSelection : public Component {
 public:
  static inline Ref<LevelSelection> instance;

  std::shared_ptr<AsyncOperation> asyncLevelLoad;           // level path; empty until a load starts
  std::shared_ptr<AsyncOperation> asyncLevelLoad_freemode;  // open world / free mode path
  Ref<AudioSource> myAudio;
  Ref<Image> LoadingFiller, LoadingFiller_freemode;
  Ref<GameObject> LoadingDailog, LoadingDailog_freemode;  // shown when a load begins
  std::vector<Ref<GameObject>> levelBtns;  // level 1 first
  std::vector<Ref<GameObject>> BtnText;    // per button, the label of an open level
  std::vector<Ref<GameObject>> BtnHover;   // per button, the highlight of the picked level
  Ref<GameObject> Selectbtn;               // play button, hidden until a level is picked
  int unlocklevels = 0, unlocklevels_Companion = 0, unlocklevels_advanced = 0;
  AudioClip ClickSound, ClickSound_2;
  int mode = 0;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  void UnlockLevels();
  void UnlockLevels_TankMode();
  void UnlockLevels_Air();
  void UnlockLevels_Advanced();
  void SelectLevel(int levelNo);  // 1-based
  void PlayLevel();
  void OpenWorld_Mode();
  void FreeMode();
  void PlayLoading();
  void PlayFreeLoading();
  void BackToMenu();
  void PlayClickSound();
  Routine LevelLoading(std::string sceneName);
  Routine FreeLoading(std::string sceneName);

  static void Bind(TypeBuilder<LevelSelection>& b);

 private:
  // Sets the grid for one family from its unlock key; returns the value read.
  int SetUpGrid(const char* unlockKey);
  void StartDirectLoad(int storedMode);
  bool LoadPending() const;
};

}  // namespace ish
