/*
 * Checks the simple main menu and the task grid on a bare engine, with objects the test makes
 * itself. A press starts a scene load behind a loading dialog, swaps the buttons for the exit
 * dialog, opens a page or asks the engine to quit. While a load is running a second press does
 * nothing, which the tests show by pressing twice and finding one load.
 */
#include "game/frontend/MainMenu.h"
#include "game/frontend/TaskSelection.h"
#include "MenuFixture.h"

using namespace ish;
using namespace ish::test;

namespace {

class SimpleMenu : public MenuFixture {
 protected:
  void MakeMenu() {
    GameObject* root = Obj("Menu");
    menu = root->AddComponent<MainMenu>();
    menu->SFXPlayer = Source(root);
    menu->ClickSound = AudioClip{"Click", 5};
    menu->LoadingDailog = Obj("Loading");
    menu->LoadingDailog->SetActive(false);
    menu->LoadingImage = Obj("Bar")->AddComponent<Image>();
    menu->LoadingImage->fillAmount = 0;
    menu->ExitDialog = Obj("ExitDialog");
    menu->ExitDialog->SetActive(false);
    menu->AllButtons = Obj("Buttons");
    engine.Frame();
  }
  MainMenu* menu = nullptr;
};

TEST_F(SimpleMenu, PlayAndShopLoadTheirScenesBehindTheBar) {
  struct Case { void (MainMenu::*press)(); const char* scene; };
  for (const Case& c : {Case{&MainMenu::PlayButton, "LevelSelection"}, Case{&MainMenu::CarShop, "CarShop"}}) {
    SCOPED_TRACE(c.scene);
    ASSERT_EQ(engine.LoadSceneNow("MainMenu"), "");
    loads.clear();
    // Time is stopped before the menu is made, so the check after MakeMenu proves that the menu's
    // start sets it running again.
    engine.time().timeScale = 0;
    MakeMenu();
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    (menu->*c.press)();
    (menu->*c.press)();
    EXPECT_TRUE(menu->IsLoading);
    EXPECT_TRUE(menu->LoadingDailog->activeSelf());
    // Held as a Ref and asserted alive before it is read, since a scene change can take the bar
    // away.
    Ref<Image> bar = menu->LoadingImage;
    engine.Frame();
    engine.Frame();
    ASSERT_TRUE(bar);
    EXPECT_GT(bar->fillAmount, 0.0f);
    engine.Step(10);
    EXPECT_EQ(ActiveScene(), c.scene);
    EXPECT_EQ(loads[c.scene], 1);
  }
}

TEST_F(SimpleMenu, ExitDialogSwapsWithTheButtonsAndYesQuits) {
  MakeMenu();
  menu->OnPressExit();
  EXPECT_TRUE(menu->ExitDialog->activeSelf());
  EXPECT_FALSE(menu->AllButtons->activeSelf());
  menu->OnExitNo();
  EXPECT_FALSE(menu->ExitDialog->activeSelf());
  EXPECT_TRUE(menu->AllButtons->activeSelf());
  // One click for opening the dialog and one for No.
  EXPECT_EQ(menu->SFXPlayer->oneShots().size(), 2u);
  menu->MoreGamesButton();
  menu->RateUsButton();
  EXPECT_EQ(urls->opened(), (std::vector<std::string>{menu->makerPageUrl, menu->storePageUrl}));
  menu->OnExitYes();
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(SimpleMenu, TaskGridOpensTasksUpToTheClassicUnlockAndLoadsTheGameplayScene) {
  prefs->SetInt("UnlockedLevels", 1);
  GameObject* root = Obj("Tasks");
  root->SetActive(false);  // fields are set before it is created, as a scene load does
  auto* tasks = root->AddComponent<TaskSelection>();
  for (int i = 0; i < 4; ++i) {
    tasks->LevelButtons.emplace_back(ButtonObj("Task" + std::to_string(i)));
    tasks->LevelButtons.back()->GetComponent<Button>()->interactable = false;
  }
  tasks->AudioPlayer = Source(Obj("Player"));
  tasks->LoadingDialog = Obj("Loading");
  tasks->LoadingDialog->SetActive(false);
  // Switching the object on runs its setup, which reads the unlock value of 1 and opens tasks 0
  // and 1, though all four buttons were closed before.
  root->SetActive(true);
  EXPECT_EQ(tasks->LevelsUnlocked, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tasks->LevelButtons[i]->GetComponent<Button>()->interactable, i <= 1) << i;

  tasks->TaskButtonPress(1);
  tasks->TaskButtonPress(0);
  EXPECT_EQ(prefs->GetInt("SelectedLevel"), 1) << "the second press came while loading";
  EXPECT_TRUE(tasks->IsLoading);
  EXPECT_TRUE(tasks->LoadingDialog->activeSelf());
  engine.Step(10);
  EXPECT_EQ(ActiveScene(), "GamePlay");
  EXPECT_EQ(loads["GamePlay"], 1);
}

}  // namespace
