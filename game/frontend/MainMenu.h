#pragma once
// The simpler menu: play loads the level choice scene, shop loads the car shop, store links,
// an exit dialog, and a loading bar that follows the scene load.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/frontend/MenuLinks.h"
#include "engine/core/Scene.h"

namespace ish {

class AudioSource;
class Image;

class MainMenu : public Component {
 public:
  Ref<GameObject> LoadingDailog;
  Ref<AudioSource> SFXPlayer;
  AudioClip ClickSound;
  std::shared_ptr<AsyncOperation> asyncLevelLoad;  // the running scene load; empty before
  Ref<Image> LoadingImage;                         // loading bar
  bool IsLoading = false;
  Ref<GameObject> ExitDialog;
  Ref<GameObject> AllButtons;
  std::string storePageUrl = kGamePageUrl;   // the game's store page (store scheme, app id)
  std::string makerPageUrl = kMakerPageUrl;  // the maker's page on the store

  void Start() override;
  void Update() override;

  void PlayButton();
  void CarShop();
  void MoreGamesButton();
  void RateUsButton();
  void OnPressExit();
  void OnExitNo();
  void OnExitYes();
  Routine LoadScene(std::string sceneName);

  static void Bind(TypeBuilder<MainMenu>& b);
};

}  // namespace ish
