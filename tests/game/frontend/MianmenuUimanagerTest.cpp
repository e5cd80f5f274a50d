/*
 * Drives the main menu through the public methods its buttons would call, and checks what ends up
 * on screen and in the stored settings. MakeMenu builds the panels, the card frames and a
 * LevelSelection beside them, then runs one frame so Start has happened. In the card tests a hover
 * call picks a card number, and a confirm call acts on it by opening the next screen or starting a
 * load. Shown and OpenLevels read the outcome back from the objects themselves.
 */
#include <unistd.h>

#include "game/frontend/LevelSelection.h"
#include "game/frontend/MianmenuUimanager.h"
#include "game/gameplay/StoredProgress.h"
#include "MenuFixture.h"

using namespace ish;
using namespace ish::test;

namespace {

class PanelMenu : public MenuFixture {
 protected:
  // The fields are assigned before the frame at the end, because Start runs in that frame. When a
  // test calls this again, m and ls point at the newest objects.
  void MakeMenu() {
    GameObject* root = Obj("Menu");
    Source(root);
    m = root->AddComponent<MianmenuUimanager>();
    m->ClickSound = AudioClip{"Click", 5};
    m->ClickSound_2 = AudioClip{"Card", 5};
    m->Mainmenu = Obj("Main");
    m->levelSelection = Obj("LevelPanel");
    m->robotSelection = Obj("Robots");
    m->robotSelectionStore = Obj("RobotStore");
    m->characterSelection = Obj("Characters");
    m->ModeSelection = Obj("Modes");
    m->AdvancedMode = Obj("Advanced");
    m->CustomSelection = Obj("Air");
    m->Exitpanel = Obj("Exit");
    m->Exitpanel->SetActive(false);
    for (int i = 0; i < 5; ++i) m->SelectHover.emplace_back(Obj("ModeHover" + std::to_string(i)));
    for (int i = 0; i < 3; ++i) m->SelectairHover.emplace_back(Obj("AirHover" + std::to_string(i)));
    for (int i = 0; i < 3; ++i) m->SelectadvancedHover.emplace_back(Obj("AdvHover" + std::to_string(i)));
    m->Selectbtn = Obj("ModeGo");
    m->Selectairbtn = Obj("AirGo");
    m->Selectaadvancedbtn = Obj("AdvGo");

    // The level choice controller sits beside the panels so its instance is there from the start.
    GameObject* lsObj = Obj("LevelChoice");
    ls = lsObj->AddComponent<LevelSelection>();
    ls->myAudio = Source(lsObj);
    for (int i = 0; i < kLevelsPerFamily; ++i) ls->levelBtns.emplace_back(ButtonObj("Level" + std::to_string(i + 1)));
    ls->LoadingDailog = Obj("Loading");
    ls->LoadingDailog_freemode = Obj("LoadingDirect");
    ls->LoadingDailog_freemode->SetActive(false);
    engine.Frame();  // Start
  }
  // Names come out in the order of this list, not in the order the panels were opened, so expected
  // lists must follow it. The exit prompt is not among them and is checked on its own.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (auto* r : {&m->Mainmenu, &m->levelSelection, &m->robotSelection, &m->robotSelectionStore,
                    &m->characterSelection, &m->ModeSelection, &m->AdvancedMode, &m->CustomSelection})
      if ((*r)->activeSelf()) out.push_back((*r)->name);
    return out;
  }
  // Counts the level buttons that accept presses. In these tests a stored unlock value of n gives
  // n + 1 open buttons, so 1 gives 2 and 5 gives 6.
  int OpenLevels() const {
    int n = 0;
    for (auto& b : ls->levelBtns) n += b->GetComponent<Button>()->interactable ? 1 : 0;
    return n;
  }

  MianmenuUimanager* m = nullptr;
  LevelSelection* ls = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(PanelMenu, StartsOnTheMainButtonsAtFullTimeAndVolumeAndReportsTheMenu) {
  // Zero first, so that the 1.0 read below can only come from the menu's start.
  engine.time().timeScale = 0;
  engine.audioListenerVolume = 0;
  MakeMenu();
  EXPECT_EQ(MianmenuUimanager::instance.get(), m);
  EXPECT_EQ(engine.time().timeScale, 1.0f);
  EXPECT_EQ(engine.audioListenerVolume, 1.0f);
  // Every way back to the main buttons also takes the air cards down, or they keep taking
  // presses behind the menu.
  EXPECT_EQ(Shown(), (Names{"Main"}));
  ASSERT_EQ(analytics->Events().size(), 1u);
  EXPECT_EQ(analytics->Events()[0].status, "start");
  EXPECT_EQ(analytics->Events()[0].text, "MainMenu");
}

TEST_F(PanelMenu, TouchingACardHighlightsItAloneAndShowsItsConfirmButton) {
  MakeMenu();
  // Pointers to members let one loop check the three card sets. The pairing is easy to mix up:
  // airMode_Hover writes advancednumber, while AdvancedMode_Hover writes advnumber.
  struct Set {
    void (MianmenuUimanager::*hover)(int);
    int MianmenuUimanager::*number;
    std::vector<Ref<GameObject>> MianmenuUimanager::*frames;
    Ref<GameObject> MianmenuUimanager::*confirm;
  };
  const Set sets[] = {
      {&MianmenuUimanager::SelectMode_Hover, &MianmenuUimanager::modenumber, &MianmenuUimanager::SelectHover,
       &MianmenuUimanager::Selectbtn},
      {&MianmenuUimanager::airMode_Hover, &MianmenuUimanager::advancednumber, &MianmenuUimanager::SelectairHover,
       &MianmenuUimanager::Selectairbtn},
      {&MianmenuUimanager::AdvancedMode_Hover, &MianmenuUimanager::advnumber,
       &MianmenuUimanager::SelectadvancedHover, &MianmenuUimanager::Selectaadvancedbtn},
  };
  // Card 0 is touched before card 2, so a frame left lit by the earlier touch would fail the
  // check.
  for (const Set& s : sets) {
    (m->*s.confirm)->SetActive(false);
    (m->*s.hover)(0);
    (m->*s.hover)(2);
    EXPECT_EQ(m->*s.number, 2);
    EXPECT_TRUE((m->*s.confirm)->activeSelf());
    const auto& frames = m->*s.frames;
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i]->activeSelf(), i == 2) << frames[i]->name;
  }
  EXPECT_EQ(m->GetComponent<AudioSource>()->oneShots().size(), 6u);

  m->Mode_Selection();
  EXPECT_FALSE(m->Selectbtn->activeSelf());
  EXPECT_FALSE(m->Selectairbtn->activeSelf());
  EXPECT_EQ(Shown(), (Names{"Modes"}));
}

TEST_F(PanelMenu, ConfirmingAModeCardStoresTheModeAndOpensItsNextScreen) {
  // storedMode -1 means the confirm must leave the mode alone: card 3 just opens the advanced
  // cards, whose own confirm writes it. Cards with directLoad keep the mode panel up and raise the
  // loading dialog instead of the level grid.
  struct Case { int card; int storedMode; Names shown; bool directLoad; };
  const Case cases[] = {
      {0, kModeClassic, {"LevelPanel"}, false},
      {1, kModeTank, {"LevelPanel"}, false},
      {2, kModeOpenWorld, {"Modes"}, true},
      {3, -1, {"Advanced"}, false},
      {4, kModeFree, {"Modes"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("card " + std::to_string(c.card));
    ASSERT_EQ(engine.LoadSceneNow("MainMenu"), "");
    prefs->SetInt(keys::kMode, -1);
    // Different counts tell the two level families apart: card 0 must open 1 + 1 = 2 levels and
    // card 1 must open 3 + 1 = 4.
    prefs->SetInt(keys::kUnlockedLevels, 1);
    prefs->SetInt(keys::kUnlockedLevelsTank, 3);
    MakeMenu();
    m->Mode_Selection();
    m->SelectMode_Hover(c.card);
    const int adsBefore = AdRequests();
    m->SelectMode();
    EXPECT_EQ(AdRequests(), adsBefore + 1) << "every confirm asks for an interstitial";
    EXPECT_EQ(prefs->GetInt(keys::kMode), c.storedMode);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(ls->LoadingDailog_freemode->activeSelf(), c.directLoad);
    if (c.card == 0) EXPECT_EQ(OpenLevels(), 2);
    if (c.card == 1) EXPECT_EQ(OpenLevels(), 4);
  }
}

TEST_F(PanelMenu, AirCardsStoreTheCardAndLeaveTheModeTheAirEntryStored) {
  // Tank is stored first so that the change to open world is visible. Air_Custom_Selection makes
  // that change; SelectAirMode then adds the card number.
  prefs->SetInt(keys::kMode, kModeTank);
  prefs->SetInt(keys::kUnlockedLevelsAir, 2);
  MakeMenu();
  m->Air_Custom_Selection();
  EXPECT_EQ(prefs->GetInt(keys::kMode), kModeOpenWorld);
  EXPECT_EQ(Shown(), (Names{"Air"}));
  m->airMode_Hover(1);
  m->SelectAirMode();
  EXPECT_EQ(prefs->GetInt(keys::kAir), 1);
  EXPECT_EQ(prefs->GetInt(keys::kMode), kModeOpenWorld);
  EXPECT_EQ(OpenLevels(), 3);
  EXPECT_EQ(Shown(), (Names{"LevelPanel"})) << "the level grid replaces the air cards";

  m->advancednumber = 7;  // no such card: confirming does nothing
  // The earlier confirm left a 1 here; with 0 in its place, a write of either 1 or 7 would show.
  prefs->SetInt(keys::kAir, 0);
  m->SelectAirMode();
  EXPECT_EQ(prefs->GetInt(keys::kAir), 0);
}

TEST_F(PanelMenu, AdvancedCardStoresModeAndTierAndOpensTheAdvancedGrid) {
  prefs->SetInt(keys::kUnlockedLevelsAdvanced, 5);
  MakeMenu();
  m->Mode_Selection();
  m->SelectMode_Hover(3);
  m->SelectMode();
  EXPECT_EQ(Shown(), (Names{"Advanced"}));
  m->AdvancedMode_Hover(2);
  m->SelectAdvancedMode();
  EXPECT_EQ(prefs->GetInt(keys::kMode), kModeAdvanced);
  EXPECT_EQ(prefs->GetInt(keys::kAdvanced), 2);
  EXPECT_EQ(OpenLevels(), 6);
  EXPECT_TRUE(m->levelSelection->activeSelf());
  EXPECT_FALSE(m->AdvancedMode->activeSelf());
}

TEST_F(PanelMenu, RobotChoiceOpensItsThreePanels) {
  MakeMenu();
  const int adsBefore = AdRequests();
  m->Robot_Selection();
  EXPECT_EQ(AdRequests(), adsBefore + 1);
  EXPECT_EQ(Shown(), (Names{"Robots", "RobotStore", "Characters"}));
  m->Air_Custom_Selection();
  m->Level_Selection_2();
  EXPECT_EQ(Shown(), (Names{"Main"}));
}

TEST_F(PanelMenu, StoreLinksOpenThroughTheOpenerAndABadAddressIsRefused) {
  MakeMenu();
  m->MoreBtn();
  m->Rateus();
  m->MoreGames("https://example.com/games");
  m->MoreGames("file:///etc/passwd");
  // The list keeps call order: maker page, store page, then the one accepted address. The file
  // address is absent and leaves a log line instead.
  EXPECT_EQ(urls->opened(), (std::vector<std::string>{m->makerPageUrl, m->storePageUrl, "https://example.com/games"}));
  EXPECT_TRUE(Logged("refused"));
}

class PanelMenuOnDisk : public PanelMenu {
 protected:
  // gtest constructs the fixture before it calls SetUp, so the directory is chosen ahead of any
  // setup there. The process id keeps parallel runs apart.
  PanelMenuOnDisk() {
    prefsDir = std::filesystem::temp_directory_path() / ("ish_frontend_exit_" + std::to_string(::getpid()));
    std::filesystem::remove_all(prefsDir);
  }
};

TEST_F(PanelMenuOnDisk, ExitPromptOpensClosesAndQuitsWithSettingsOnDisk) {
  MakeMenu();
  m->ExitGame();
  EXPECT_TRUE(m->Exitpanel->activeSelf());
  m->close();
  EXPECT_FALSE(m->Exitpanel->activeSelf());
  m->showexitpanel();
  EXPECT_TRUE(m->Exitpanel->activeSelf());
  prefs->SetInt(keys::kTotalGolds, 12);
  EXPECT_FALSE(engine.quitRequested());
  m->ExitYes();
  EXPECT_TRUE(engine.quitRequested());
  // A second Prefs on the same directory has to load the value from disk, so this 12 cannot come
  // from the first one's memory.
  EXPECT_EQ(Prefs(prefsDir).GetInt(keys::kTotalGolds), 12) << "on disk before the program ends";
}

}  // namespace
