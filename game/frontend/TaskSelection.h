#pragma once
// A second level grid bound to its own screen: the unlocked task buttons load the gameplay
// scene behind a loading bar.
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

class TaskSelection : public Component {
 public:
  std::vector<Ref<GameObject>> LevelButtons;
  Ref<AudioSource> AudioPlayer;
  AudioClip ClickSound;
  Ref<GameObject> LoadingDialog;
  Ref<Image> LoadingImage;  // loading bar
  bool IsLoading = false;
  std::shared_ptr<AsyncOperation> asyncLevelLoad;
  int LevelsUnlocked = 0;

  void Awake() override;
  void Update() override;

  void TaskButtonPress(int i);
  void BackButtonMain();
  void PlayClickSound();
  Routine LoadScene(std::string sceneName);

  static void Bind(TypeBuilder<TaskSelection>& b);
};

}  // namespace ish
