/*
 * Checks the UIManager's results flow: rewards, victory, defeat, time-out, pause, and the moves to
 * the next level or the menu. Tests call Build, act on the UIManager or GameManager directly, and
 * move game time to either side of a delay. A win by kills shows the banner one second after the
 * target is reached and the win screen five seconds later; once begun it shuts out a later defeat,
 * as a defeat shuts out later kills. Stored preferences, ad requests and analytics events are
 * counted so that anything done twice shows up.
 */
#include "game/gameplay/UIManager.h"
#include "platform/weapons/WeaponLauncher.h"

#include "tests/game/gameplay/ResultsFixture.h"

using namespace ish;
using ish::test::ResultsScene;

namespace {
class Results : public ResultsScene {};
}  // namespace

TEST_F(Results, ThirdKillWinsClassicLevelThreeWithItsTimingsAndProgress) {
  prefs->SetInt(keys::kCurrentLevel, 3);
  prefs->SetInt(keys::kUnlockedLevels, 3);
  Build(1500, 3);
  // Kept as a Ref, which turns false once the object is destroyed.
  Ref<GameObject> enemies = ui->levelcompleteDestroyObjects[0];

  ui->AddToReward(500, true);
  ui->AddToReward(500, true);
  EXPECT_TRUE(HudShown());
  EXPECT_EQ(ui->gainedPTS->text, "1000");
  EXPECT_EQ(ui->totalPTS->text, "1500");
  ui->AddToReward(500, true);
  EXPECT_EQ(popUp->text, "+ 500");
  EXPECT_TRUE(popUp->gameObject()->activeSelf());
  EXPECT_TRUE(HudHidden());
  EXPECT_TRUE(Shown(ui->levelcompletehurdle));
  EXPECT_FALSE(Shown(ui->victoryImg));
  // Gold is paid with each reward, 3 times 500, and does not wait for the win screen.
  EXPECT_EQ(Pref(keys::kTotalGolds), 1500);

  engine.AdvanceGameSeconds(0.95);
  EXPECT_FALSE(Shown(ui->victoryImg));
  engine.AdvanceGameSeconds(0.1);
  EXPECT_TRUE(Shown(ui->victoryImg));
  EXPECT_FALSE(player->activeSelf());
  EXPECT_FALSE(enemies) << "the level's leftovers go when the banner shows";
  EXPECT_EQ(engine.audioListenerVolume, 0.0f);
  EXPECT_EQ(voice->oneShots().size(), 3u) << "one voice-over a second after each kill";

  // 1.05 s have gone by; 4.9 more make 5.95 and the next 0.15 make 6.1, on either side of the win
  // screen's six seconds.
  engine.AdvanceGameSeconds(4.9);
  EXPECT_FALSE(Shown(ui->WinDialouge));
  engine.AdvanceGameSeconds(0.15);
  EXPECT_TRUE(Shown(ui->WinDialouge));
  EXPECT_TRUE(ui->iscomplete);
  EXPECT_TRUE(Shown(gm->levelcompletesound));
  EXPECT_EQ(ui->totalcoins->text, "1500");
  EXPECT_EQ(Pref(keys::kUnlockedLevels), 4);
  EXPECT_EQ(Pref(keys::kLevelPoints), 1500);
  ASSERT_EQ(analytics->Events().size(), 1u);
  EXPECT_EQ(analytics->Events()[0].status, "start");
  EXPECT_EQ(analytics->Events()[0].text, "Level 3 Won");
  EXPECT_EQ(InterstitialRequests(), 1);

  ui->NextLevel();
  EXPECT_EQ(Pref(keys::kCurrentLevel), 4);
  EXPECT_TRUE(Shown(ui->LoadingDialouge));
  ASSERT_TRUE(ui->asyncOperation);
  engine.Step(10);
  EXPECT_TRUE(engine.activeScene() && engine.activeScene()->name() == "GamePlay");
}

TEST_F(Results, RewardsPastTheTargetBeforeTheVictoryGiveOneWinScreen) {
  Build(1500, 0);
  for (int i = 0; i < 5; ++i) ui->AddToReward(500, false);
  engine.AdvanceGameSeconds(0.5);
  ui->AddToReward(500, false);
  engine.AdvanceGameSeconds(8);
  // Six rewards of 500 make 3000. The late one counts because the level points are stored later in
  // the sequence, not when the target is reached.
  EXPECT_EQ(Pref(keys::kLevelPoints), 3000) << "added once, with every point scored";
  EXPECT_EQ(analytics->Events().size(), 1u);
  EXPECT_EQ(InterstitialRequests(), 1);
  EXPECT_EQ(Pref(keys::kTotalGolds), 3000) << "every reward is still paid";
}

TEST_F(Results, VehicleRewardsWinFiveSecondsAfterTheTargetWithoutVoiceOrSpawn) {
  Build(100, 0);
  ui->AddToVehicleReward(100);
  EXPECT_TRUE(Shown(ui->levelcompletehurdle));
  // This path waits five seconds for the banner instead of one: nothing at 4.9, shown at 5.1.
  engine.AdvanceGameSeconds(4.9);
  EXPECT_FALSE(Shown(ui->victoryImg));
  engine.AdvanceGameSeconds(0.2);
  EXPECT_TRUE(Shown(ui->victoryImg));
  EXPECT_TRUE(voice->oneShots().empty());
}

TEST_F(Results, UnlockRuleAndNextLevelStepPerMode) {
  struct Case {
    int mode;
    const char* current;
    int currentValue;
    const char* unlocked;
    int unlockedValue;
    int expectUnlocked;
    const char* nextKey;  // null: the next-level step changes no key
  };
  // The next level is unlocked only when the one just won is the newest unlocked: 3 of 3 gives 4,
  // but 1 of 4 stays 4. Mode 2 unlocks with the Air keys while NextLevel raises the open-world
  // key, and mode 4 changes neither.
  const Case cases[] = {
      {0, keys::kCurrentLevel, 3, keys::kUnlockedLevels, 3, 4, keys::kCurrentLevel},
      {0, keys::kCurrentLevel, 1, keys::kUnlockedLevels, 4, 4, keys::kCurrentLevel},
      {1, keys::kCurrentLevelTank, 2, keys::kUnlockedLevelsTank, 2, 3, keys::kCurrentLevelTank},
      {2, keys::kCurrentLevelAir, 0, keys::kUnlockedLevelsAir, 0, 1, keys::kCurrentLevelOpenWorld},
      {3, keys::kCurrentLevelAdvanced, 2, keys::kUnlockedLevelsAdvanced, 5, 5, keys::kCurrentLevelAdvanced},
      {4, keys::kCurrentLevel, 0, keys::kUnlockedLevels, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " " + c.current + "=" + std::to_string(c.currentValue));
    Engine e{EngineConfig{.echoLog = false}};
    Prefs& p = e.AddModule<Prefs>(std::filesystem::path{});
    // An empty text means the load succeeded, so NextLevel can run without scene data.
    e.SetSceneLoader([](const std::string&, Scene&) { return std::string{}; });
    p.SetInt(keys::kMode, c.mode);
    p.SetInt(c.current, c.currentValue);
    p.SetInt(c.unlocked, c.unlockedValue);
    auto* u = e.CreateObject("UIManager")->AddComponent<UIManager>();
    e.Step(1);
    // A snapshot of all keys shows up changes to any key that should have stayed; a key that first
    // appears later counts as having been 0.
    auto before = p.All();
    u->UnlockLevel();
    EXPECT_EQ(p.GetInt(c.unlocked), c.expectUnlocked);
    u->NextLevel();
    for (auto& [key, value] : p.All()) {
      int want = before.count(key) ? before[key] : 0;
      if (c.nextKey && key == c.nextKey) want += 1;
      if (key == c.unlocked) want = c.expectUnlocked;
      EXPECT_EQ(value, want) << key;
    }
    if (c.nextKey) EXPECT_EQ(p.GetInt(c.nextKey), (before.count(c.nextKey) ? before[c.nextKey] : 0) + 1);
  }
}

TEST_F(Results, WinningTheLastLevelSkipsTheUnlockAndHidesNext) {
  // 19 is the last level, so nothing more is unlocked even though current and unlocked match. The
  // 500 won go on top of the 200 stored, which gives 700.
  prefs->SetInt(keys::kCurrentLevel, 19);
  prefs->SetInt(keys::kUnlockedLevels, 19);
  prefs->SetInt(keys::kTotalGolds, 200);
  Build(500, 19);
  ui->AddToReward(500, false);
  engine.AdvanceGameSeconds(6.2);
  ASSERT_TRUE(Shown(ui->WinDialouge));
  EXPECT_EQ(Pref(keys::kUnlockedLevels), 19);
  EXPECT_FALSE(Shown(ui->Next));
  EXPECT_EQ(ui->totalcoins->text, "700");
  EXPECT_EQ(InterstitialRequests(), 1);
  EXPECT_EQ(analytics->Events().back().text, "Level 19 Won");
}

TEST_F(Results, HealthDefeatOpensTheLoseScreenTwoAndAHalfSecondsLaterOnce) {
  Build();
  gm->playerHealth = gm->temphealth = 100;
  gm->ReducePlayerHealth(150);
  // The second hit lands after health is gone and must not start a second defeat; the single ad
  // request below shows it.
  gm->ReducePlayerHealth(10);
  engine.AdvanceGameSeconds(2.4);
  EXPECT_FALSE(Shown(ui->LoseDialouge));
  engine.AdvanceGameSeconds(0.15);
  EXPECT_TRUE(Shown(ui->LoseDialouge));
  EXPECT_TRUE(Shown(gm->levelfailedsound));
  EXPECT_EQ(engine.time().timeScale, 0.0f);
  EXPECT_EQ(engine.audioListenerVolume, 0.0f);
  // Frames still run with time frozen, and the destroyed object is gone by the end of the next
  // one.
  engine.Step(1);
  EXPECT_FALSE(ui->levelcompleteDestroyObjects[0]) << "a defeat by health clears the level";
  EXPECT_EQ(InterstitialRequests(), 1);
  EXPECT_TRUE(analytics->Events().empty());
}

TEST_F(Results, ATimeOutFreezesWithoutAdOrDestructionAndPaysNothing) {
  Build();
  ui->timeover();
  EXPECT_TRUE(Shown(ui->LoseDialouge));
  EXPECT_TRUE(Shown(gm->levelfailedsound));
  EXPECT_EQ(engine.time().timeScale, 0.0f);
  engine.Step(3);
  EXPECT_TRUE(ui->levelcompleteDestroyObjects[0]);
  EXPECT_TRUE(ui->levelcompleteDestroyObjects[1]);
  EXPECT_EQ(InterstitialRequests(), 0);
  EXPECT_EQ(Pref(keys::kTotalGolds), 0);
}

TEST_F(Results, AWonLevelIgnoresLaterDefeatsAndALostOneLaterKills) {
  Build(500, 0);
  ui->AddToReward(500, false);
  gm->playerHealth = 1;
  gm->ReducePlayerHealth(5);  // lose screen due 2.5 s later, inside the victory sequence
  engine.AdvanceGameSeconds(3);
  // Both kinds of defeat fall inside the six-second victory sequence: the one by health after 2.5
  // s, the time-out after 3.
  ui->timeover();
  EXPECT_EQ(engine.time().timeScale, 1.0f);
  engine.AdvanceGameSeconds(3.2);
  EXPECT_TRUE(Shown(ui->WinDialouge));
  EXPECT_FALSE(Shown(ui->LoseDialouge));

  // The other way round: the player died, and a kill lands before the lose screen.
  Engine e{EngineConfig{.echoLog = false}};
  e.AddModule<Prefs>(std::filesystem::path{});
  GameObject* holder = e.CreateObject("GameManager");
  holder->SetActive(false);
  auto* g = holder->AddComponent<GameManager>();
  // The instance is shared by both engines, so it is set by hand to this second manager before a
  // UIManager runs beside it.
  GameManager::instance = g;
  g->levelStats = e.CreateObject("Level", holder)->AddComponent<LevelStats>();
  g->levelStats->pointsToWin = 500;
  auto* u = e.CreateObject("UIManager")->AddComponent<UIManager>();
  u->levelcompletehurdle = e.CreateObject("Barrier");
  u->levelcompletehurdle->SetActive(false);
  e.Step(1);
  g->playerHealth = 1;
  g->ReducePlayerHealth(5);
  // A kill worth the full target, but the player is already dead, so neither the victory flag nor
  // the barrier may change.
  u->AddToReward(500, false);
  EXPECT_FALSE(u->victoryStarted);
  EXPECT_FALSE(u->levelcompletehurdle->activeSelf());
}

TEST_F(Results, PausingTwiceAsksForTwoAdsAndResumeRestoresTimeAndSound) {
  Build();
  ui->Pause();
  ui->Pause();
  EXPECT_TRUE(Shown(ui->PauseDialouge));
  EXPECT_EQ(engine.time().timeScale, 0.0f);
  EXPECT_EQ(engine.audioListenerVolume, 0.0f);
  // Each call asks for an ad, even when the game is already paused, yet one Resume is enough to
  // undo both.
  EXPECT_EQ(InterstitialRequests(), 2);
  ui->Resume();
  EXPECT_FALSE(Shown(ui->PauseDialouge));
  EXPECT_EQ(engine.time().timeScale, 1.0f);
  EXPECT_EQ(engine.audioListenerVolume, 1.0f);
}

TEST_F(Results, PauseSwitchesOffTheHomingOfEveryListedLauncherAndResumeSwitchesItOn) {
  Build();
  GameObject* robot = engine.CreateObject("Robot");
  auto* onRoot = robot->AddComponent<WeaponLauncher>();
  GameObject* gun = engine.CreateObject("RocketGun", robot);
  gun->SetActive(false);  // a form's gun that is put away still follows the switch
  auto* onGun = gun->AddComponent<WeaponLauncher>();
  auto* unlisted = engine.CreateObject("Other")->AddComponent<WeaponLauncher>();
  // The listed robot stands for its whole subtree: launchers on the root and on inactive children
  // follow the switch, those elsewhere do not.
  ui->missile = {robot};
  ui->Pause();
  EXPECT_FALSE(onRoot->Homing());
  EXPECT_FALSE(onGun->Homing());
  EXPECT_TRUE(unlisted->Homing());
  ui->Resume();
  EXPECT_TRUE(onRoot->Homing());
  EXPECT_TRUE(onGun->Homing());
  ui->MissileLaunch(false);
  EXPECT_FALSE(onGun->Homing());
}

TEST_F(Results, MenuLoadsTheMainMenuAndAMissingSceneLeavesPlayGoingOn) {
  Build();
  ui->Pause();
  ui->Menu();
  ui->Menu();  // a second press while loading starts nothing more
  EXPECT_TRUE(Shown(ui->LoadingDialouge));
  engine.Step(10);
  ASSERT_NE(engine.activeScene(), nullptr);
  EXPECT_EQ(engine.activeScene()->name(), "MainMenu");
}

TEST_F(Results, LoadingASceneThatDoesNotExistIsALoggedErrorAndTheLevelGoesOn) {
  Build();
  ui->StartCoroutine(ui->Loading("NoSuchScene"));
  engine.Step(5);
  EXPECT_FALSE(Shown(ui->LoadingDialouge));
  EXPECT_GE(LogCount("\"NoSuchScene\" could not be loaded"), 1);
  EXPECT_TRUE(UIManager::instance) << "still in the level";
  // A failed load must clear the mark that blocks further presses, otherwise this call would do
  // nothing.
  ui->NextLevel();
  EXPECT_EQ(Pref(keys::kCurrentLevel), 1) << "a failed load does not block the next one";
}

TEST_F(Results, NextPressedTwiceAdvancesOneLevel) {
  prefs->SetInt(keys::kCurrentLevel, 2);
  Build();
  ui->NextLevel();
  ui->NextLevel();
  // From 2 to 3 and not 4: the second press comes while the first load is under way and is
  // ignored.
  EXPECT_EQ(Pref(keys::kCurrentLevel), 3);
}

TEST_F(Results, AFinishedTaskShowsItsPanelAndLoadsTheNextTaskOnceFiveSecondsLater) {
  prefs->SetInt(keys::kMode, kModeOpenWorld);
  prefs->SetInt(keys::kCurrentLevelAir, 2);
  prefs->SetInt(keys::kUnlockedLevelsAir, 2);
  prefs->SetInt(keys::kCurrentLevelOpenWorld, 6);
  Build();
  ui->OpenWorldTaskCompleted();
  // The unlock alone would not give a repeat away, as 2 no longer matches 3 on the second call;
  // the open-world key going from 6 to 7 and not 8 does.
  ui->OpenWorldTaskCompleted();
  EXPECT_EQ(Pref(keys::kUnlockedLevelsAir), 3);
  EXPECT_TRUE(Shown(ui->TaskCompleted));
  EXPECT_TRUE(HudHidden());
  engine.AdvanceGameSeconds(4.9);
  EXPECT_EQ(Pref(keys::kCurrentLevelOpenWorld), 6);
  engine.AdvanceGameSeconds(0.2);
  EXPECT_EQ(Pref(keys::kCurrentLevelOpenWorld), 7);
  engine.Step(10);
  EXPECT_EQ(engine.activeScene()->name(), "GamePlay");
}

TEST_F(Results, ShowCanvasBringsTheHudBackAndRestartsTime) {
  Build();
  ui->SetHudVisible(false);
  engine.time().timeScale = 0;
  ui->showcanvas();
  EXPECT_TRUE(HudShown());
  EXPECT_EQ(engine.time().timeScale, 1.0f);
}

TEST_F(Results, RewardsByNameTakeThePointsAndTheEnemySwitch) {
  Build(5000, 0);
  const TypeInfo* type = Registry::Get().Find<UIManager>();
  // The arguments take part in the lookup as well as in the call: a number and a bool find the
  // two-argument form.
  const MethodInfo* m = type->FindMethodArgs("AddToReward", {Arg(500), Arg(true)});
  ASSERT_NE(m, nullptr);
  m->callArgs(*ui, {Arg(500), Arg(true)});
  m->callArgs(*ui, {Arg(100), Arg(false)});
  EXPECT_EQ(ui->currentPoints, 600);
  EXPECT_EQ(type->FindMethod("AddToReward", Arg("500 true")), nullptr) << "one text is not two arguments";
}
