// The menu scenes as shipped in data/: they load, and a player's walk through them does what
// the buttons promise.
#include "engine/audio/AudioSource.h"
#include "engine/data/DataStore.h"
#include "engine/ui/Text.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/MianmenuUimanager.h"
#include "game/frontend/TaskSelection.h"
#include "game/frontend/VehicleSelection.h"
#include "game/gameplay/StoredProgress.h"
#include "platform/ads/AdNetworks.h"
#include "MenuFixture.h"

using namespace ish;
using namespace ish::test;

namespace {

// Runs the same headless engine as the base fixture, but on the real scene data instead of the
// empty scenes. Buttons are pressed by their path in the scene, so renaming or moving an object in
// the data breaks these tests even when the code is unchanged.
class MenuScenes : public MenuFixture {
 protected:
  void SetUp() override {
    // The base comes first because it adds the settings, URL and analytics modules and installs
    // the stub loader, which the attached data then takes over from. If the assert fails, gtest
    // skips the test body.
    MenuFixture::SetUp();
    ASSERT_EQ(store.Attach(engine), "");
  }
  // The extra frame lets the new objects start before a test looks at them. A failed ASSERT in a
  // helper leaves only the helper, so the test goes on from there with the failure recorded.
  void Load(const std::string& scene) {
    ASSERT_EQ(engine.LoadSceneNow(scene), "");
    engine.Frame();
  }
  // Presses a button the way a player does; false when it cannot be clicked now.
  bool Press(const std::string& path) {
    // A wrong path is recorded as a failure before false is returned. Without that, a check that a
    // press is refused would also pass on a button that does not exist.
    GameObject* g = engine.FindPath(path);
    EXPECT_NE(g, nullptr) << path;
    Button* b = g ? g->GetComponent<Button>() : nullptr;
    EXPECT_NE(b, nullptr) << path;
    return b && b->Press();
  }
  // Looks at the whole parent chain, so a child of a closed panel counts as hidden. A missing
  // object fails the test here too and does not pass as merely hidden.
  bool Active(const std::string& path) {
    GameObject* g = engine.FindPath(path);
    EXPECT_NE(g, nullptr) << path;
    return g && g->activeInHierarchy();
  }

  DataStore store{DefaultDataRoot()};
};

TEST_F(MenuScenes, EveryMenuSceneLoadsAndTheBuildOrderStartsAtStartup) {
  ASSERT_GE(engine.buildList().size(), 5u);
  EXPECT_EQ(engine.buildList()[0], "Startup");
  for (const char* s : {"Startup", "MainMenu", "LevelSelection", "CarShop"}) EXPECT_EQ(engine.LoadSceneNow(s), "") << s;
}

TEST_F(MenuScenes, StartupMovesOnToTheMainMenu) {
  Load("Startup");
  GameObject* ads = engine.FindPath("/AdManager");
  ASSERT_NE(ads, nullptr);
  EXPECT_NE(ads->GetComponent("MediatedAds_Multiple"), nullptr);
  // 5.9 s and then 0.2 s more put the two checks on either side of a wait of about 6 s.
  engine.AdvanceGameSeconds(5.9);
  EXPECT_EQ(ActiveScene(), "Startup");
  engine.AdvanceGameSeconds(0.2);
  EXPECT_EQ(ActiveScene(), "MainMenu");
}

TEST_F(MenuScenes, ClassicCardToLevelOneLoadsTheGameplaySceneAfterTheWait) {
  // Starts from tank mode so that the classic value read after Confirm can only come from the
  // card.
  prefs->SetInt(keys::kMode, kModeTank);
  Load("MainMenu");
  EXPECT_TRUE(Active("/Canvas/MainButtons"));
  EXPECT_FALSE(Active("/Canvas/LevelPanel"));
  ASSERT_TRUE(Press("/Canvas/MainButtons/Play"));
  EXPECT_TRUE(Active("/Canvas/ModeCards"));
  EXPECT_FALSE(Active("/Canvas/ModeCards/Confirm"));
  ASSERT_TRUE(Press("/Canvas/ModeCards/Mode0"));
  EXPECT_TRUE(Active("/Canvas/ModeCards/Mode0/Hover"));
  ASSERT_TRUE(Press("/Canvas/ModeCards/Confirm"));
  EXPECT_EQ(prefs->GetInt(keys::kMode), kModeClassic);
  ASSERT_TRUE(Active("/Canvas/LevelPanel"));
  // No unlock value is stored, so level 1 alone is open.
  EXPECT_FALSE(Press("/Canvas/LevelPanel/Grid/Level2")) << "level 2 is still locked";
  EXPECT_FALSE(Active("/Canvas/LevelPanel/Play"));
  ASSERT_TRUE(Press("/Canvas/LevelPanel/Grid/Level1"));
  EXPECT_EQ(prefs->GetInt(keys::kCurrentLevel), 0);
  ASSERT_TRUE(Press("/Canvas/LevelPanel/Play"));
  EXPECT_TRUE(Active("/Canvas/Loading"));
  // The panel is reached through its static instance, which gives access to the running load
  // operation; the buttons alone do not show it.
  LevelSelection* ls = LevelSelection::instance.get();
  ASSERT_NE(ls, nullptr);
  engine.AdvanceGameSeconds(2.4);
  EXPECT_FALSE(ls->asyncLevelLoad);
  engine.AdvanceGameSeconds(0.15);
  // The lambda runs only when the assert fails, since gtest evaluates the streamed message on
  // failure alone. It then prints the whole log to show why no load began.
  ASSERT_TRUE(ls->asyncLevelLoad) << [&] {
    std::string all;
    for (auto& l : engine.log().Lines()) all += l.text + "\n";
    return all;
  }();
  EXPECT_EQ(ls->asyncLevelLoad->sceneName, "GamePlay");
  engine.Step(10);
  EXPECT_EQ(ActiveScene(), "GamePlay");
}

TEST_F(MenuScenes, AWonLevelOpensTheNextButtonOfItsFamily) {
  // An unlock value of 1 opens levels 1 and 2, so Level2 takes the press, Level3 refuses it, and
  // the pick is stored as 2 - 1 = 1.
  prefs->SetInt(keys::kUnlockedLevels, 1);
  Load("MainMenu");
  Press("/Canvas/MainButtons/Play");
  Press("/Canvas/ModeCards/Mode0");
  Press("/Canvas/ModeCards/Confirm");
  EXPECT_TRUE(Press("/Canvas/LevelPanel/Grid/Level2"));
  EXPECT_TRUE(Active("/Canvas/LevelPanel/Grid/Level2/Label"));
  EXPECT_FALSE(Press("/Canvas/LevelPanel/Grid/Level3"));
  EXPECT_EQ(prefs->GetInt(keys::kCurrentLevel), 1);
}

TEST_F(MenuScenes, AirAndAdvancedCardsStoreTheirChoice) {
  prefs->SetInt(keys::kMode, kModeTank);
  Load("MainMenu");
  ASSERT_TRUE(Press("/Canvas/MainButtons/Air"));
  // The Air button stores the open-world mode by itself, before a card is chosen. Confirm then
  // adds the card number and leaves the mode as it is.
  EXPECT_EQ(prefs->GetInt(keys::kMode), kModeOpenWorld);
  ASSERT_TRUE(Press("/Canvas/AirCards/AirCard1"));
  ASSERT_TRUE(Press("/Canvas/AirCards/Confirm"));
  EXPECT_EQ(prefs->GetInt(keys::kAir), 1);
  EXPECT_EQ(prefs->GetInt(keys::kMode), kModeOpenWorld);
  EXPECT_TRUE(Active("/Canvas/LevelPanel"));

  Load("MainMenu");
  Press("/Canvas/MainButtons/Play");
  Press("/Canvas/ModeCards/Mode3");
  Press("/Canvas/ModeCards/Confirm");
  // The advanced card does not lead straight to the level grid: a tier is picked in between, and
  // the grid opens only after that second Confirm.
  ASSERT_TRUE(Active("/Canvas/AdvancedCards"));
  Press("/Canvas/AdvancedCards/Tier2");
  Press("/Canvas/AdvancedCards/Confirm");
  EXPECT_EQ(prefs->GetInt(keys::kMode), kModeAdvanced);
  EXPECT_EQ(prefs->GetInt(keys::kAdvanced), 2);
  EXPECT_TRUE(Active("/Canvas/LevelPanel"));
}

TEST_F(MenuScenes, RobotOneIsBoughtFromThePanelWithExactlyItsPrice) {
  // One coin short of the price of 5000, so the first try has to end in the refusal dialog. The
  // stored robot 2 was never bought, which is why opening the panel puts the choice back to robot
  // 0.
  prefs->SetInt(keys::kTotalGolds, 4999);
  prefs->SetInt(keys::kVehicleIndex, 2);
  Load("MainMenu");
  ASSERT_TRUE(Press("/Canvas/MainButtons/Robots"));
  engine.Frame();
  EXPECT_EQ(prefs->GetInt(keys::kVehicleIndex), 0);
  // The panel writes the amount with a leading space, so the expected texts carry one too.
  EXPECT_EQ(engine.FindPath("/Canvas/RobotPanel/Coins")->GetComponent<Text>()->text, " 4999");
  Press("/Canvas/RobotPanel/Right");
  EXPECT_TRUE(Active("/Canvas/RobotPanel/Lock"));
  EXPECT_FALSE(Active("/Canvas/RobotPanel/Next"));
  ASSERT_TRUE(Press("/Canvas/RobotPanel/Unlock"));
  EXPECT_TRUE(Active("/Canvas/RobotPanel/NotEnoughDialog"));
  Press("/Canvas/RobotPanel/NotEnoughDialog/Ok");

  // Changed in the settings while the panel is open and still shows 4999. Unlock therefore has to
  // read the stored amount at the moment of the press, not the one on screen.
  prefs->SetInt(keys::kTotalGolds, 5000);
  Press("/Canvas/RobotPanel/Unlock");
  ASSERT_TRUE(Active("/Canvas/RobotPanel/ConfirmDialog"));
  ASSERT_TRUE(Press("/Canvas/RobotPanel/ConfirmDialog/Yes"));
  // 5000 - 5000 = 0: the full price is taken once Yes is pressed. The purchase also sets the
  // robot's own key and makes it the current choice.
  EXPECT_EQ(prefs->GetInt(keys::kTotalGolds), 0);
  EXPECT_EQ(prefs->GetInt("v1"), 1);
  EXPECT_EQ(prefs->GetInt(keys::kVehicleIndex), 1);
  EXPECT_EQ(engine.FindPath("/Canvas/RobotStore/Coins")->GetComponent<Text>()->text, " 0");
  EXPECT_TRUE(Active("/Canvas/RobotPanel/Next"));
}

TEST_F(MenuScenes, TheTaskGridOpensUnlockedTasksAndLoadsTheGameplayScene) {
  // With 2 stored, tasks 1 to 3 are open and Task4 is the first locked one. Task3 is stored as 2,
  // under both the selected-level key and the open-world key.
  prefs->SetInt(keys::kUnlockedLevels, 2);
  prefs->SetInt(keys::kMode, kModeTank);
  Load("LevelSelection");
  EXPECT_FALSE(Press("/Canvas/Grid/Task4"));
  ASSERT_TRUE(Press("/Canvas/Grid/Task3"));
  EXPECT_EQ(prefs->GetInt(keys::kSelectedLevel), 2);
  // The button starts the task it names, whatever mode was played last.
  EXPECT_EQ(prefs->GetInt(keys::kMode), kModeOpenWorld);
  EXPECT_EQ(prefs->GetInt(keys::kCurrentLevelOpenWorld), 2);
  EXPECT_TRUE(Active("/Canvas/Loading"));
  auto* tasks = engine.FindPath("/TaskChoice")->GetComponent<TaskSelection>();
  // Unlike the level panel, the task grid starts its load in the press itself; no time is advanced
  // before this check.
  ASSERT_TRUE(tasks->asyncLevelLoad);
  EXPECT_EQ(tasks->asyncLevelLoad->sceneName, "GamePlay");
  EXPECT_TRUE(tasks->IsLoading);
}

}  // namespace

// The same forms the gameplay scene gives each robot (GamePlaySceneTest's button test).
TEST_F(MenuScenes, TheRobotPanelNamesTheFormsEachRobotBecomes) {
  Load("MainMenu");
  struct Case {
    int robot;
    // A null road marks a robot without a road vehicle. Its text is then searched for road words,
    // which must all be missing.
    const char *road, *flyer, *animal;
  } const cases[] = {{0, "Car", "drone", "wolf"}, {1, nullptr, "Mini dragon", "elephant"}, {2, "Truck", "helicopter", "lion"}};
  for (const Case& c : cases) {
    const std::string says =
        engine.FindPath("/Canvas/RobotPanel/Powers" + std::to_string(c.robot))->GetComponent<Text>()->text;
    for (const char* form : {c.road, c.flyer, c.animal})
      if (form) EXPECT_NE(says.find(form), std::string::npos) << "robot " << c.robot << ": " << says;
    // The search is case-sensitive, so both spellings of car and bus are listed.
    if (!c.road)
      for (const char* road : {"car", "Car", "Truck", "bus", "Bus"})
        EXPECT_EQ(says.find(road), std::string::npos) << "robot " << c.robot << " has no road vehicle: " << says;
  }
}

TEST_F(MenuScenes, AWatchedVideoOnTheRobotPanelPaysOnceAndRefreshesTheCoins) {
  prefs->SetInt(keys::kTotalGolds, 100);
  // Begins at Startup and not at the main menu, because the ad manager is an object of the Startup
  // scene and without it no video could become available.
  Load("Startup");
  engine.AdvanceGameSeconds(6.5);  // the ad manager starts, then the main menu opens
  ASSERT_EQ(ActiveScene(), "MainMenu");
  engine.AdvanceRealSeconds(6);  // the menu's opening interstitial plays and closes
  ASSERT_TRUE(Press("/Canvas/MainButtons/Robots"));
  Button* watch = engine.FindPath("/Canvas/RobotPanel/WatchVideo")->GetComponent<Button>();
  ASSERT_NE(watch, nullptr);
  // Polls once per real second for up to 30 s, since the button can only be pressed after a video
  // is ready. The assert after the loop tells a timeout from a refused press.
  for (int i = 0; i < 30 && !watch->interactable; ++i) engine.AdvanceRealSeconds(1);
  ASSERT_TRUE(watch->interactable) << "a video became available";
  ASSERT_TRUE(watch->Press());
  engine.AdvanceRealSeconds(10);  // the video plays to its end
  // 100 + 500 = 600 coins, and platinum goes from nothing to 10.
  EXPECT_EQ(prefs->GetInt(keys::kTotalGolds), 600);
  EXPECT_EQ(prefs->GetInt(keys::kTotalPlatinum), 10);
  EXPECT_EQ(engine.FindPath("/Canvas/RobotPanel/Coins")->GetComponent<Text>()->text, " 600");
  // A further 10 s with no press gives a late second payment the time to appear.
  engine.AdvanceRealSeconds(10);
  EXPECT_EQ(prefs->GetInt(keys::kTotalGolds), 600) << "one video pays once";
}

TEST_F(MenuScenes, EveryModeWalksIntoTheGameplaySceneWithItsKeysStored) {
  struct Walk {
    const char* what;
    std::vector<std::string> presses;
    int mode;
    // Empty for the open-world and free-mode walks: those end at Confirm and go into the scene
    // without the level grid, so there is no pick to check.
    std::vector<std::pair<const char*, int>> keys;
  };
  const Walk walks[] = {
      {"tank", {"/Canvas/MainButtons/Play", "/Canvas/ModeCards/Mode1", "/Canvas/ModeCards/Confirm",
                "/Canvas/LevelPanel/Grid/Level1", "/Canvas/LevelPanel/Play"},
       kModeTank, {{keys::kCurrentLevelTank, 0}}},
      {"advanced tier 1", {"/Canvas/MainButtons/Play", "/Canvas/ModeCards/Mode3", "/Canvas/ModeCards/Confirm",
                           "/Canvas/AdvancedCards/Tier1", "/Canvas/AdvancedCards/Confirm",
                           "/Canvas/LevelPanel/Grid/Level1", "/Canvas/LevelPanel/Play"},
       kModeAdvanced, {{keys::kAdvanced, 1}, {keys::kCurrentLevelAdvanced, 0}}},
      {"air card 2", {"/Canvas/MainButtons/Air", "/Canvas/AirCards/AirCard2", "/Canvas/AirCards/Confirm",
                      "/Canvas/LevelPanel/Grid/Level1", "/Canvas/LevelPanel/Play"},
       kModeOpenWorld, {{keys::kAir, 2}, {keys::kCurrentLevelAir, 0}}},
      {"open world", {"/Canvas/MainButtons/Play", "/Canvas/ModeCards/Mode2", "/Canvas/ModeCards/Confirm"},
       kModeOpenWorld, {}},
      {"free mode", {"/Canvas/MainButtons/Play", "/Canvas/ModeCards/Mode4", "/Canvas/ModeCards/Confirm"},
       kModeFree, {}},
  };
  // The walks share one engine and one set of settings, so each one starts from what the walk
  // before it stored. Loading the main menu again gives it a fresh set of panels.
  for (const Walk& w : walks) {
    SCOPED_TRACE(w.what);
    Load("MainMenu");
    for (const std::string& p : w.presses) ASSERT_TRUE(Press(p)) << p;
    // At most 20 rounds of half a second, 10 s in all, which leaves room for the wait before the
    // load. The loop stops as soon as the scene has changed.
    for (int i = 0; i < 20 && ActiveScene() != "GamePlay"; ++i) engine.AdvanceGameSeconds(0.5);
    ASSERT_EQ(ActiveScene(), "GamePlay");
    EXPECT_EQ(prefs->GetInt(keys::kMode), w.mode);
    for (auto [key, value] : w.keys) EXPECT_EQ(prefs->GetInt(key), value) << key;
    // Looks for a real object of the scene, so a scene that is active in name but empty would not
    // pass.
    ASSERT_TRUE(engine.FindPath("/GameManager"));
  }
}

TEST_F(MenuScenes, TheTaskGridHoldsOneButtonPerTaskAndEachPlaysItsOwnTask) {
  Load("LevelSelection");
  auto* tasks = engine.FindPath("/TaskChoice")->GetComponent<TaskSelection>();
  ASSERT_EQ(tasks->LevelButtons.size(), 6u) << "one button per open-world task";
  EXPECT_EQ(engine.FindPath("/Canvas/Grid/Task7"), nullptr);
  // The scene is loaded again after this because the grid takes its unlock value when it starts. A
  // value of 5 opens tasks 1 to 6, just enough for the last button.
  prefs->SetInt(keys::kUnlockedLevels, 5);
  Load("LevelSelection");
  ASSERT_TRUE(Press("/Canvas/Grid/Task6"));
  for (int i = 0; i < 20 && ActiveScene() != "GamePlay"; ++i) engine.AdvanceGameSeconds(0.5);
  ASSERT_EQ(ActiveScene(), "GamePlay");
  GameObject* tasksRoot = engine.FindPath("/OpenWorldLevels");
  ASSERT_NE(tasksRoot, nullptr);
  EXPECT_TRUE(tasksRoot->activeSelf());
  // Task6 is stored as 5, counted from 0.
  EXPECT_EQ(prefs->GetInt(keys::kCurrentLevelOpenWorld), 5);
}

TEST_F(MenuScenes, LockedButtonsShowTheirLockAndSayWhyWhenPressed) {
  prefs->SetInt(keys::kUnlockedLevels, 1);
  Load("MainMenu");
  Press("/Canvas/MainButtons/Play");
  Press("/Canvas/ModeCards/Mode0");
  Press("/Canvas/ModeCards/Confirm");
  engine.Frame();
  EXPECT_FALSE(Active("/Canvas/LevelPanel/Grid/Level1/Lock"));
  EXPECT_FALSE(Active("/Canvas/LevelPanel/Grid/Level2/Lock"));
  EXPECT_TRUE(Active("/Canvas/LevelPanel/Grid/Level3/Lock"));
  EXPECT_FALSE(Active("/Canvas/LevelPanel/LockedHint"));
  // The press is still reported as refused, yet it has an effect: the hint opens. Code that treats
  // a locked button as dead would lose that answer.
  EXPECT_FALSE(Press("/Canvas/LevelPanel/Grid/Level3"));
  EXPECT_TRUE(Active("/Canvas/LevelPanel/LockedHint")) << "a locked press is answered";
  EXPECT_FALSE(Active("/Canvas/LevelPanel/Play"));
  // 2.1 s is long enough for the hint to time out. It is checked in game seconds, with no further
  // press.
  engine.AdvanceGameSeconds(2.1);
  EXPECT_FALSE(Active("/Canvas/LevelPanel/LockedHint")) << "and the hint goes away by itself";

  // The task grid goes by the same classic unlock value: 1 opens tasks 1 and 2, so Task3 carries
  // the lock.
  Load("LevelSelection");
  EXPECT_FALSE(Active("/Canvas/Grid/Task2/Lock"));
  EXPECT_TRUE(Active("/Canvas/Grid/Task3/Lock"));
  EXPECT_FALSE(Press("/Canvas/Grid/Task3"));
  EXPECT_TRUE(Active("/Canvas/LockedHint"));
}

TEST_F(MenuScenes, SwitchingFamilyDropsTheOldPickSoPlayStartsWhatIsHighlighted) {
  // Only the classic family gets an unlock value. Level5 can be picked there (4 + 1 = 5 open),
  // while the tank family, with nothing stored, has level 1 alone.
  prefs->SetInt(keys::kUnlockedLevels, 4);
  Load("MainMenu");
  Press("/Canvas/MainButtons/Play");
  Press("/Canvas/ModeCards/Mode0");
  Press("/Canvas/ModeCards/Confirm");
  ASSERT_TRUE(Press("/Canvas/LevelPanel/Grid/Level5"));
  EXPECT_TRUE(Active("/Canvas/LevelPanel/Grid/Level5/Hover"));
  ASSERT_TRUE(Active("/Canvas/LevelPanel/Play"));
  ASSERT_TRUE(Press("/Canvas/LevelPanel/Back"));
  Press("/Canvas/MainButtons/Play");
  Press("/Canvas/ModeCards/Mode1");
  Press("/Canvas/ModeCards/Confirm");
  // The families share one grid of buttons, so a highlight left over from the classic pick would
  // sit on a level that this family has not opened.
  EXPECT_FALSE(Active("/Canvas/LevelPanel/Grid/Level5/Hover")) << "tank level 5 is locked";
  EXPECT_FALSE(Active("/Canvas/LevelPanel/Play")) << "nothing is picked in the tank family yet";
  ASSERT_TRUE(Press("/Canvas/LevelPanel/Grid/Level1"));
  EXPECT_TRUE(Active("/Canvas/LevelPanel/Play"));
  EXPECT_EQ(prefs->GetInt(keys::kCurrentLevelTank), 0);
}

TEST_F(MenuScenes, AirCardsCloseOnTheWayBackAndTakeNoMorePresses) {
  Load("MainMenu");
  ASSERT_TRUE(Press("/Canvas/MainButtons/Air"));
  ASSERT_TRUE(Press("/Canvas/AirCards/Back"));
  EXPECT_FALSE(Active("/Canvas/AirCards"));
  EXPECT_TRUE(Active("/Canvas/MainButtons"));
  // The button object still exists, but its panel is closed, so the press is refused.
  EXPECT_FALSE(Press("/Canvas/AirCards/AirCard0"));

  ASSERT_TRUE(Press("/Canvas/MainButtons/Air"));
  Press("/Canvas/AirCards/AirCard1");
  ASSERT_TRUE(Press("/Canvas/AirCards/Confirm"));
  EXPECT_FALSE(Active("/Canvas/AirCards")) << "the level grid replaces the cards";
  ASSERT_TRUE(Press("/Canvas/LevelPanel/Back"));
  EXPECT_FALSE(Active("/Canvas/AirCards"));
  // Confirm was live a moment ago. If it still took presses after the way back, it could open the
  // level grid from under the main buttons.
  EXPECT_FALSE(Press("/Canvas/AirCards/Confirm"));
}

TEST_F(MenuScenes, TheSettingsPanelSwitchesSoundAndMusicAndKeepsThem) {
  Load("MainMenu");
  auto label = [&](const char* path) { return engine.FindPath(path)->GetComponent<Text>()->text; };
  ASSERT_TRUE(Press("/Canvas/MainButtons/Settings"));
  ASSERT_TRUE(Active("/Canvas/SettingsPanel"));
  // Nothing is stored yet, and the two keys have opposite senses: a missing sound key means off, a
  // missing music key means on. Pressing either button writes a 1, which turns sound on but music
  // off.
  EXPECT_EQ(label("/Canvas/SettingsPanel/Sound/Label"), "Sound: Off");
  EXPECT_EQ(label("/Canvas/SettingsPanel/Music/Label"), "Music: On");
  ASSERT_TRUE(Press("/Canvas/SettingsPanel/Sound"));
  EXPECT_EQ(prefs->GetInt(keys::kSfxPlayerActive), 1);
  EXPECT_EQ(label("/Canvas/SettingsPanel/Sound/Label"), "Sound: On");
  ASSERT_TRUE(Press("/Canvas/SettingsPanel/Music"));
  EXPECT_EQ(prefs->GetInt(keys::kMusicOff), 1);
  EXPECT_TRUE(engine.FindPath("/MenuMusic")->GetComponent<AudioSource>()->mute);
  ASSERT_TRUE(Press("/Canvas/SettingsPanel/Controls"));
  EXPECT_TRUE(Active("/Canvas/SettingsPanel/Help"));
  ASSERT_TRUE(Press("/Canvas/SettingsPanel/Help/Back"));
  EXPECT_FALSE(Active("/Canvas/SettingsPanel/Help"));
  ASSERT_TRUE(Press("/Canvas/SettingsPanel/Close"));
  EXPECT_FALSE(Active("/Canvas/SettingsPanel"));

  // The next visit starts with what the player chose.
  Load("MainMenu");
  // The settings belong to the engine and outlive the scene, while the music source is a new
  // object that has to be muted again on load.
  EXPECT_TRUE(engine.FindPath("/MenuMusic")->GetComponent<AudioSource>()->mute);
  EXPECT_EQ(label("/Canvas/SettingsPanel/Sound/Label"), "Sound: On");
}

TEST_F(MenuScenes, BrowsingOntoALockedRobotKeepsTheOwnedChoice) {
  Load("MainMenu");
  ASSERT_TRUE(Press("/Canvas/MainButtons/Robots"));
  engine.Frame();
  Press("/Canvas/RobotPanel/Right");
  // Looking at a robot does not choose it. The stored index moves to 1 only with the purchase, as
  // the buying test shows, so a player who leaves here keeps robot 0.
  EXPECT_EQ(prefs->GetInt(keys::kVehicleIndex), 0) << "robot 1 is not bought";
  Press("/Canvas/RobotPanel/Right");
  EXPECT_EQ(prefs->GetInt(keys::kVehicleIndex), 0) << "nor robot 2";
}


TEST_F(MenuScenes, TheFreeCoinsScreenDimsTheMusicHidesTheRobotPanelAndPaysForAVideo) {
  prefs->SetInt(keys::kTotalGolds, 100);
  Load("Startup");
  engine.AdvanceGameSeconds(6.5);
  ASSERT_EQ(ActiveScene(), "MainMenu");
  engine.AdvanceRealSeconds(6);
  ASSERT_TRUE(Press("/Canvas/MainButtons/Robots"));
  // Fetched once and read again after the screen closes, to compare the volume of the same source:
  // 0.15 while the screen is open, 0.4 once it is closed.
  AudioSource* music = engine.FindPath("/MenuMusic")->GetComponent<AudioSource>();
  ASSERT_TRUE(Press("/Canvas/RobotPanel/FreeCoins"));
  ASSERT_TRUE(Active("/RewardCanvas/RewardClaim"));
  EXPECT_FALSE(Active("/Canvas/RobotPanel"));
  EXPECT_FLOAT_EQ(music->volume, 0.15f);
  Button* watch = engine.FindPath("/RewardCanvas/RewardClaim/Watch")->GetComponent<Button>();
  for (int i = 0; i < 30 && !watch->interactable; ++i) engine.AdvanceRealSeconds(1);
  ASSERT_TRUE(watch->Press());
  engine.AdvanceRealSeconds(10);
  EXPECT_EQ(prefs->GetInt(keys::kTotalGolds), 600);
  ASSERT_TRUE(Press("/RewardCanvas/RewardClaim/Close"));
  EXPECT_FALSE(Active("/RewardCanvas/RewardClaim"));
  EXPECT_TRUE(Active("/Canvas/RobotPanel"));
  EXPECT_FLOAT_EQ(music->volume, 0.4f);
  // The robot panel was hidden while the video paid out, so its coin text has to be brought up to
  // date by the time it shows again.
  EXPECT_EQ(engine.FindPath("/Canvas/RobotPanel/Coins")->GetComponent<Text>()->text, " 600");
}

TEST_F(MenuScenes, TheShopShowsASponsoredPanelAndLeavesThroughAnInterstitial) {
  Load("Startup");
  engine.AdvanceGameSeconds(6.5);
  ASSERT_EQ(ActiveScene(), "MainMenu");
  // Goes straight to the shop, but only after passing through Startup and the menu.
  ASSERT_EQ(engine.LoadSceneNow("CarShop"), "");
  ASSERT_FALSE(Active("/SponsoredCanvas/NativePanel")) << "nothing shows before an ad arrived";
  for (int i = 0; i < 30 && !Active("/SponsoredCanvas/NativePanel"); ++i) engine.AdvanceRealSeconds(1);
  ASSERT_TRUE(Active("/SponsoredCanvas/NativePanel")) << [&] {
    std::string all;
    for (auto& l : engine.log().Lines()) all += l.text + "\n";
    return all;
  }();
  // Only the presence of a headline is checked, not its wording, while the call to action must
  // match exactly.
  EXPECT_FALSE(engine.FindPath("/SponsoredCanvas/NativePanel/Headline")->GetComponent<Text>()->text.empty());
  EXPECT_EQ(engine.FindPath("/SponsoredCanvas/NativePanel/CallToAction/Label")->GetComponent<Text>()->text, "Install");
  engine.AdvanceRealSeconds(5);  // the shop's own manager has its interstitial ready
  ASSERT_TRUE(Press("/Canvas/Back"));
  ads::AdNetworks* nets = ads::AdNetworks::Current();
  ASSERT_NE(nets, nullptr);
  // Counted under the shop's own unit name, so shows under other names stay out of the sum.
  EXPECT_EQ(nets->ledger().Count("interstitial.show", "ironshift/shop-interstitial"), 1u);
}
