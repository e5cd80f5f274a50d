/*
 * Loads the level choice or car shop scene behind a dialog, and swaps the buttons for an exit
 * dialog on request. Both loads run through LoadScene, which raises IsLoading, waits in
 * LoadBehindDialog and then settles the flag by what is left in asyncLevelLoad. Update fills the
 * bar from that same slot while the flag is up.
 */
#include "game/frontend/MainMenu.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "game/frontend/FrontendUtil.h"
#include "game/frontend/MenuLinks.h"

namespace ish {

ISH_COMPONENT(MainMenu)

void MainMenu::Bind(TypeBuilder<MainMenu>& b) {
  b.Field("LoadingDailog", &MainMenu::LoadingDailog)
      .Field("SFXPlayer", &MainMenu::SFXPlayer)
      .Field("ClickSound", &MainMenu::ClickSound)
      .Field("LoadingImage", &MainMenu::LoadingImage)
      .Field("IsLoading", &MainMenu::IsLoading)
      .Field("ExitDialog", &MainMenu::ExitDialog)
      .Field("AllButtons", &MainMenu::AllButtons)
      .Field("storePageUrl", &MainMenu::storePageUrl)
      .Field("makerPageUrl", &MainMenu::makerPageUrl)
      .Method("PlayButton", &MainMenu::PlayButton)
      .Method("CarShop", &MainMenu::CarShop)
      .Method("MoreGamesButton", &MainMenu::MoreGamesButton)
      .Method("RateUsButton", &MainMenu::RateUsButton)
      .Method("OnPressExit", &MainMenu::OnPressExit)
      .Method("OnExitNo", &MainMenu::OnExitNo)
      .Method("OnExitYes", &MainMenu::OnExitYes);
}

void MainMenu::Start() { engine().time().timeScale = 1; }

void MainMenu::Update() {
  if (!IsLoading || !asyncLevelLoad) return;
  if (Image* img = LoadingImage.get()) img->fillAmount = asyncLevelLoad->progress;
}

Routine MainMenu::LoadScene(std::string sceneName) {
  // Raised before the wait, so a second press on play or shop during the load is ignored.
  IsLoading = true;
  Show(LoadingDailog, *this, "LoadingDailog");
  co_await LoadBehindDialog(*this, sceneName, asyncLevelLoad, LoadingDailog, "LoadingDailog");
  // A failed load has emptied the slot, so the flag drops and the buttons work again. After a
  // successful one the slot is still filled and the flag stays up.
  IsLoading = static_cast<bool>(asyncLevelLoad);
}

void MainMenu::PlayButton() {
  if (!IsLoading) StartCoroutine(LoadScene("LevelSelection"));
}

void MainMenu::CarShop() {
  if (!IsLoading) StartCoroutine(LoadScene("CarShop"));
}

void MainMenu::MoreGamesButton() { OpenLink(*this, makerPageUrl); }
void MainMenu::RateUsButton() { OpenLink(*this, storePageUrl); }

void MainMenu::OnPressExit() {
  Hide(AllButtons, *this, "AllButtons");
  Show(ExitDialog, *this, "ExitDialog");
  PlayOneShot(SFXPlayer, ClickSound, *this, "SFXPlayer");
}

void MainMenu::OnExitNo() {
  Hide(ExitDialog, *this, "ExitDialog");
  Show(AllButtons, *this, "AllButtons");
  PlayOneShot(SFXPlayer, ClickSound, *this, "SFXPlayer");
}

void MainMenu::OnExitYes() { QuitGame(*this); }

}  // namespace ish
