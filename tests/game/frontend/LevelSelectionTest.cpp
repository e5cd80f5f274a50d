/*
 * Drives the level choice panel on a bare engine, where the test itself makes the buttons, labels,
 * dialogs and bars. MakePanel wires these into a LevelSelection and runs one frame; the tests then
 * call its methods as the buttons would and read back stored settings, active flags, the log and
 * the active scene. Opening a family decides which buttons can be clicked, a pick stores a level,
 * and a press on play waits 2.5 s before the scene load begins. The stored mode has to be set
 * before the pick, since it decides the key.
 */
#include "engine/ui/Button.h"
#include "game/frontend/LevelSelection.h"
#include "game/gameplay/StoredProgress.h"
#include "MenuFixture.h"

using namespace ish;
using namespace ish::test;

namespace {

class LevelChoice : public MenuFixture {
 protected:
  // The fields are filled after AddComponent but before the first frame, because Start runs in
  // that frame and has to find them set. Without bars both fillers stay null, which is the case
  // the missing-bar test needs.
  void MakePanel(bool withBars = true) {
    GameObject* panel = Obj("LevelPanel");
    ls = panel->AddComponent<LevelSelection>();
    ls->myAudio = Source(panel);
    ls->myAudio->clip = AudioClip{"Back", 5};
    for (int i = 0; i < kLevelsPerFamily; ++i) {
      ls->levelBtns.emplace_back(ButtonObj("Level" + std::to_string(i + 1)));
      ls->BtnText.emplace_back(Obj("Label" + std::to_string(i + 1)));
      ls->BtnHover.emplace_back(Obj("Hover" + std::to_string(i + 1)));
    }
    ls->Selectbtn = Obj("Play");
    ls->LoadingDailog = Obj("Loading");
    ls->LoadingDailog_freemode = Obj("LoadingDirect");
    ls->LoadingDailog->SetActive(false);
    ls->LoadingDailog_freemode->SetActive(false);
    if (withBars) {
      ls->LoadingFiller = Obj("Bar")->AddComponent<Image>();
      ls->LoadingFiller_freemode = Obj("BarDirect")->AddComponent<Image>();
      ls->LoadingFiller->fillAmount = 0;
      ls->LoadingFiller_freemode->fillAmount = 0;
    }
    engine.Frame();  // Start
  }
  int OpenButtons() const {
    int n = 0;
    for (auto& b : ls->levelBtns) n += b->GetComponent<Button>()->interactable ? 1 : 0;
    return n;
  }
  int ShownLabels() const {
    int n = 0;
    for (auto& t : ls->BtnText) n += t->activeSelf() ? 1 : 0;
    return n;
  }

  // Belongs to its game object and not to the fixture. A test that goes back to another scene has
  // to call MakePanel again before using it.
  LevelSelection* ls = nullptr;
};

TEST_F(LevelChoice, EachFamilyOpensLevelsUpToItsUnlockValue) {
  struct Case {
    void (LevelSelection::*setUp)();
    const char* key;
    int stored;  // -1000: absent
    // Stored value plus one, held between 0 and 20: 4 opens 5, -1 opens none, 40 opens 20.
    int open;
    int LevelSelection::*field;
  };
  const Case cases[] = {
      {&LevelSelection::UnlockLevels, keys::kUnlockedLevels, -1000, 1, &LevelSelection::unlocklevels},
      {&LevelSelection::UnlockLevels, keys::kUnlockedLevels, 4, 5, &LevelSelection::unlocklevels},
      {&LevelSelection::UnlockLevels_TankMode, keys::kUnlockedLevelsTank, 19, 20, &LevelSelection::unlocklevels_Companion},
      {&LevelSelection::UnlockLevels_Air, keys::kUnlockedLevelsAir, 2, 3, &LevelSelection::unlocklevels_advanced},
      {&LevelSelection::UnlockLevels_Advanced, keys::kUnlockedLevelsAdvanced, 7, 8, &LevelSelection::unlocklevels_advanced},
      {&LevelSelection::UnlockLevels, keys::kUnlockedLevels, -1, 0, &LevelSelection::unlocklevels},
      {&LevelSelection::UnlockLevels, keys::kUnlockedLevels, 40, 20, &LevelSelection::unlocklevels},
  };
  MakePanel();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    // Another family's grid was on show before: every button starts open.
    for (auto& b : ls->levelBtns) b->GetComponent<Button>()->interactable = true;
    for (const char* k : {keys::kUnlockedLevels, keys::kUnlockedLevelsTank, keys::kUnlockedLevelsAir,
                          keys::kUnlockedLevelsAdvanced})
      prefs->SetInt(k, 0);
    // The -1000 row writes a 0, so it opens 0 + 1 = 1 button.
    prefs->SetInt(c.key, c.stored == -1000 ? 0 : c.stored);
    (ls->*c.setUp)();
    EXPECT_EQ(OpenButtons(), c.open);
    EXPECT_EQ(ShownLabels(), c.open);
    // The field keeps the stored number unclamped: for 40 it reads 40 although only 20 buttons are
    // open.
    EXPECT_EQ(ls->*c.field, c.stored == -1000 ? 0 : c.stored);
    if (c.open > 0) EXPECT_TRUE(ls->levelBtns[0]->GetComponent<Button>()->interactable);
  }
}

TEST_F(LevelChoice, APickIsStoredUnderTheCurrentLevelKeyOfTheStoredMode) {
  struct Case { int mode; const char* key; };  // null key: nothing stored
  const Case cases[] = {{kModeClassic, keys::kCurrentLevel},      {kModeTank, keys::kCurrentLevelTank},
                        {kModeOpenWorld, keys::kCurrentLevelAir}, {kModeAdvanced, keys::kCurrentLevelAdvanced},
                        {kModeFree, nullptr}};
  MakePanel();
  EXPECT_FALSE(ls->Selectbtn->activeSelf()) << "the play button waits for a pick";
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    // 9 marks a key as untouched. It differs from the 2 that button 3 stores, so a write to the
    // wrong key shows up.
    for (const char* k : {keys::kCurrentLevel, keys::kCurrentLevelTank, keys::kCurrentLevelAir,
                          keys::kCurrentLevelAdvanced, keys::kCurrentLevelOpenWorld})
      prefs->SetInt(k, 9);
    prefs->SetInt(keys::kMode, c.mode);
    ls->SelectLevel(3);
    EXPECT_EQ(ls->mode, c.mode);
    EXPECT_TRUE(ls->Selectbtn->activeSelf());
    for (int i = 0; i < kLevelsPerFamily; ++i) EXPECT_EQ(ls->BtnHover[i]->activeSelf(), i == 2) << i;
    // Button numbers start at 1 and stored levels at 0, hence 2 for button 3. In free mode the key
    // is null, so all five must still read 9.
    for (const char* k : {keys::kCurrentLevel, keys::kCurrentLevelTank, keys::kCurrentLevelAir,
                          keys::kCurrentLevelAdvanced, keys::kCurrentLevelOpenWorld})
      EXPECT_EQ(prefs->GetInt(k), c.key && std::string(k) == c.key ? 2 : 9) << k;
  }
  ls->SelectLevel(5);
  for (int i = 0; i < kLevelsPerFamily; ++i) EXPECT_EQ(ls->BtnHover[i]->activeSelf(), i == 4) << "the pick moves";
  ls->SelectLevel(21);
  EXPECT_TRUE(Logged("SelectLevel(21)"));
  EXPECT_TRUE(ls->BtnHover[4]->activeSelf()) << "a button number past the grid changes nothing";
}

TEST_F(LevelChoice, PlayLoadsTheGameplaySceneOnce2Point5SecondsAfterThePressWithTheBarFollowing) {
  prefs->SetInt(keys::kMode, kModeClassic);
  MakePanel();
  ls->SelectLevel(1);
  ls->PlayLevel();
  ls->PlayLevel();  // a second press while the dialog is up
  EXPECT_TRUE(ls->LoadingDailog->activeSelf());
  engine.AdvanceGameSeconds(2.4);
  EXPECT_FALSE(ls->asyncLevelLoad) << "nothing loads before 2.5 s";
  EXPECT_EQ(AdRequests(), 0);
  // A Ref, tested before each read, because the bar belongs to the old scene and can be gone once
  // the new one is active. lastFill keeps the last value seen for the check after the loop.
  Ref<Image> bar = ls->LoadingFiller;
  // 2.4 + 0.12 = 2.52 s, just past the wait.
  engine.AdvanceGameSeconds(0.12);
  ASSERT_TRUE(ls->asyncLevelLoad);
  EXPECT_EQ(AdRequests(), 1) << "one interstitial with the load";
  auto op = ls->asyncLevelLoad;
  float lastFill = -1;
  for (int i = 0; i < 20 && !op->isDone; ++i) {
    engine.Frame();
    if (bar) {
      EXPECT_GE(bar->fillAmount, lastFill);
      lastFill = bar->fillAmount;
    }
  }
  EXPECT_TRUE(op->isDone);
  EXPECT_GT(lastFill, 0.0f) << "the bar followed the load";
  EXPECT_EQ(ActiveScene(), "GamePlay");
  EXPECT_EQ(loads["GamePlay"], 1);
}

TEST_F(LevelChoice, OpenWorldAndFreeModeStoreTheirModeAndLoadDirectly) {
  struct Case { void (LevelSelection::*press)(); int mode; };
  for (const Case& c : {Case{&LevelSelection::OpenWorld_Mode, kModeOpenWorld}, Case{&LevelSelection::FreeMode, kModeFree}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    // GamePlay is loaded in both rounds, so the counter starts again for each.
    loads.clear();
    ASSERT_EQ(engine.LoadSceneNow("MainMenu"), "");
    MakePanel();
    (ls->*c.press)();
    (ls->*c.press)();
    EXPECT_EQ(prefs->GetInt(keys::kMode), c.mode);
    EXPECT_TRUE(ls->LoadingDailog_freemode->activeSelf());
    EXPECT_FALSE(ls->LoadingDailog->activeSelf());
    engine.AdvanceGameSeconds(2.4);
    EXPECT_FALSE(ls->asyncLevelLoad_freemode);
    // The log is not cleared between the two rounds, so the request is counted against a reading
    // taken just before the load.
    const int adsBefore = AdRequests();
    engine.AdvanceGameSeconds(0.12);
    ASSERT_TRUE(ls->asyncLevelLoad_freemode);
    EXPECT_EQ(AdRequests(), adsBefore + 1);
    EXPECT_FALSE(ls->asyncLevelLoad);
    engine.Step(10);
    EXPECT_EQ(ActiveScene(), "GamePlay");
    EXPECT_EQ(loads["GamePlay"], 1);
  }
}

TEST_F(LevelChoice, AMissingLoadingBarIsLoggedAndTheSceneStillChanges) {
  MakePanel(/*withBars=*/false);
  ls->PlayLevel();
  engine.AdvanceGameSeconds(2.6);
  engine.Step(10);
  EXPECT_TRUE(Logged("Async not loaded!"));
  EXPECT_EQ(ActiveScene(), "GamePlay");
}

TEST_F(LevelChoice, AFailedLoadClosesTheDialogAndPlayWorksAgain) {
  bool gameplayBroken = true;
  // Replaces the fixture's loader for this test; a returned text means failure, an empty one
  // success. The flag is captured by reference, so clearing it further down mends the same loader.
  // This loader does not count into `loads`.
  engine.SetSceneLoader([&](const std::string& name, Scene& staging) -> std::string {
    if (name == "GamePlay" && gameplayBroken) return "GamePlay.json: unreadable";
    engine.CreateObjectIn(staging, name + "Root");
    return {};
  });
  MakePanel();
  ls->PlayLevel();
  engine.AdvanceGameSeconds(2.6);
  engine.Step(3);
  EXPECT_NE(ActiveScene(), "GamePlay");
  EXPECT_FALSE(ls->LoadingDailog->activeSelf());
  EXPECT_FALSE(ls->asyncLevelLoad);

  gameplayBroken = false;
  ls->PlayLevel();
  engine.AdvanceGameSeconds(2.6);
  engine.Step(10);
  EXPECT_EQ(ActiveScene(), "GamePlay");
}

TEST_F(LevelChoice, BackToMenuClicksAndLoadsTheMainMenu) {
  MakePanel();
  ls->BackToMenu();
  EXPECT_TRUE(ls->myAudio->isPlaying());
  engine.Step(10);
  EXPECT_EQ(ActiveScene(), "MainMenu");
}

}  // namespace
