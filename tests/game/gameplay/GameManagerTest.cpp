/*
 * Checks the game manager in a small built world rather than the shipped scene, from per-mode
 * set-up through health, objective boxes, prompts and open-world tasks. Stored mode and level
 * choices go in first, then the world is built and begun; StartIn does this in one call, while
 * tests that change something in between use Build and Begin. The tests then call the manager
 * directly and advance game or real time to see what its delayed steps do. Many checks read just
 * before and just after a delay is due, so changing a delay in the game means changing the pair of
 * times here.
 */
#include <gtest/gtest.h>

#include "GameplayWorld.h"

using namespace ish;
using namespace ish::test;

namespace {

// One start of the game and what it should lead to. The level is the stored zero-based index, so
// level 4 in classic mode is captioned "LEVEL 5".
struct SetupCase {
  const char* what;
  int mode, level, tier;
  std::string caption;
  int activeChild;      // child of Levels (or of OpenWorldLevels in mode 2)
  // True when the first wave is already scheduled after set-up, without an objective box being
  // closed first.
  bool firstWaveAtSetup;
};

class Setup : public ::testing::TestWithParam<SetupCase> {};

TEST_P(Setup, PerModeLevelSetUp) {
  const SetupCase& c = GetParam();
  GameplayWorld w;
  w.StartIn(c.mode, c.level, c.tier);
  GameManager& gm = *w.gm;
  bool open = c.mode == kModeOpenWorld;
  // Looked up by the expected child and not by the level, because the two differ in free mode and
  // past the last object: classic level 25 plays child 19.
  GameObject* expected = (open ? gm.OpenWorldLevels : gm.Levels)->transform().GetChild(c.activeChild)->gameObject();

  EXPECT_EQ(gm.levelnotext->text, c.caption);
  EXPECT_EQ(gm.activeLevel.get(), expected);
  EXPECT_EQ(expected->activeSelf(), !open) << "an open-world task stays hidden until the call is answered";
  EXPECT_EQ(gm.levelStats.get(), expected->GetComponent<LevelStats>());
  EXPECT_NEAR(w.timerUI->myTime, expected->GetComponent<LevelStats>()->time, 0.02f) << "one frame of countdown";
  EXPECT_FLOAT_EQ(gm.healthbar->fillAmount, 1.0f);
  EXPECT_FLOAT_EQ(gm.temphealth, gm.playerHealth);
  EXPECT_EQ(gm.IsInvoking("SpawnEnemy"), c.firstWaveAtSetup);
  EXPECT_EQ(gm.advanced, c.mode == kModeAdvanced ? c.tier : 0);
  EXPECT_TRUE(gm.generalUI->activeSelf());
  EXPECT_TRUE(gm.bars->activeSelf());
  EXPECT_EQ(gm.activePlayer.get(), gm.robotPlayer.get());
  EXPECT_EQ(w.minimap->Target(), gm.robotPlayer.get());

  // The robot stands on one of the start points.
  Vec3 p = gm.robotPlayer->transform().position();
  // The start points stand at x 100, 101 and 102, and the pick is random, so any of the three is
  // right here.
  EXPECT_TRUE(p.x >= 100 && p.x <= 102 && p.y == 0 && p.z == 0);

  if (open) {
    EXPECT_EQ(gm.LevelMg.get(), expected->GetComponent<LevelStatistics>());
    EXPECT_TRUE(gm.QuestTime->activeSelf());
    EXPECT_NEAR(w.questTimer->myTime, 15.0f, 0.02f);
    for (auto* hidden : {&gm.timer, &gm.levelbar, &gm.openworldbar, &gm.Pickupvehicles})
      EXPECT_FALSE((*hidden)->activeSelf());
    for (auto& b : gm.transformationBtn) EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(gm.mainCamera->GetComponent<ThirdPersonFollowCamera>()->enabled());
  }
  if (c.mode == kModeFree) {
    EXPECT_FALSE(gm.levelbar->activeSelf());
    EXPECT_TRUE(gm.freemodebar->activeSelf());
    EXPECT_EQ(gm.levelStats->pointsToWin, 100000);
  }
  // Classic levels from index 5 on hand over the controls at once; the other cases keep the canvas
  // hidden after set-up.
  bool controlsAtSetup = c.mode == kModeClassic && c.level >= 5;
  EXPECT_EQ(gm.player_Canvas->activeSelf(), controlsAtSetup);

  auto events = w.analytics.Events();
  if (c.mode == kModeClassic) {
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].status, "start");
    // The event carries the zero-based index, so the level captioned "LEVEL 6" is reported as
    // "No5".
    EXPECT_EQ(events[0].text, "Classic_ModeLevel No" + std::to_string(c.level) + " Start");
  } else {
    EXPECT_TRUE(events.empty());
  }
}

// The cases sit on both sides of the classic change at index 5, cover each mode once and then run
// past the end. Captions keep counting from the stored index even when an earlier object is
// replayed.
INSTANTIATE_TEST_SUITE_P(
    Modes, Setup,
    ::testing::Values(SetupCase{"classic4", 0, 4, 0, "LEVEL 5", 4, false},
                      SetupCase{"classic5", 0, 5, 0, "LEVEL 6", 5, true},
                      SetupCase{"tank", 1, 2, 0, "LEVEL 3", 2, false},
                      SetupCase{"advanced", 3, 7, 1, "LEVEL 8", 7, false},
                      SetupCase{"free", 4, 9, 0, "FREE MODE ", 0, true},
                      SetupCase{"openworld", 2, 1, 0, "Task: 2", 1, false},
                      // Past the last object: a level family replays its last level, tasks start over.
                      SetupCase{"classicPastEnd", 0, 25, 0, "LEVEL 26", 19, true},
                      SetupCase{"taskPastEnd", 2, 4, 0, "Task: 5", 1, false}),
    [](const auto& testCase) { return std::string(testCase.param.what); });

TEST(GameManager, CreationShowsOnlyTheRobotAndReadsTheRobotChoice) {
  GameplayWorld w;
  w.prefs.SetInt("VehicleIndex", 2);
  w.Build();
  // Both players are set the wrong way round before the manager wakes, so the checks prove that it
  // corrects them and doesn't merely find them right.
  w.gm->carPlayer->SetActive(true);
  w.gm->robotPlayer->SetActive(false);
  w.gmObj->SetActive(true);
  EXPECT_EQ(w.gm->robotselection, 2);
  EXPECT_TRUE(w.gm->robotPlayer->activeSelf());
  EXPECT_TRUE(w.gm->mainCamera->activeSelf());
  EXPECT_FALSE(w.gm->carPlayer->activeSelf());
  EXPECT_EQ(GameManager::instance.get(), w.gm);
}

TEST(GameManager, FreeModeKeepsTheSceneLevelNumberAndTypesTheFreeModeText) {
  GameplayWorld w;
  w.prefs.SetInt("mode", 4);
  w.Build();
  // Set between Build and Begin, so that any level number written during the start would replace
  // the 9 and show up below.
  w.gm->levelNo = 9;
  w.Begin();
  EXPECT_EQ(w.gm->levelNo, 9);
  w.engine.AdvanceGameSeconds(3);
  EXPECT_TRUE(w.gm->Levelinfopanel->activeSelf());
  EXPECT_EQ(w.gm->Levelinfopaneltext->text, "Destroy as many as you can");
}

TEST(GameManager, StartPointsAreGoneThreeSecondsAfterTheFirstFrame) {
  GameplayWorld w;
  w.StartIn(0, 0);
  // A Ref turns false once its object is destroyed, which is how the removal is seen; a plain
  // pointer would dangle.
  Ref<GameObject> starts = w.gm->playerPosition;
  w.engine.AdvanceGameSeconds(2.9);
  EXPECT_TRUE(starts);
  w.engine.AdvanceGameSeconds(0.2);
  EXPECT_FALSE(starts);
  // The start points no longer exist, so this call reports an error in the log and the test
  // carries on.
  w.gm->SP_Player();  // later calls are harmless
  EXPECT_GT(w.engine.log().ErrorCount(), 0u);
}

TEST(GameManager, HealthFallsWithHitsAndStartsTheDefeatOnce) {
  GameplayWorld w;
  w.StartIn(1, 0);
  GameManager& gm = *w.gm;
  gm.ReducePlayerHealth(1.5f);
  // Full health is 100, so one hit of 1.5 leaves 98.5 and a fill of 0.985.
  EXPECT_NEAR(gm.healthbar->fillAmount, 0.985f, 1e-5f);
  EXPECT_FALSE(w.ui->IsInvoking("LoseDelay"));
  while (gm.playerHealth > 1.5f) gm.ReducePlayerHealth(1.5f);
  // The loop leaves 1.0 health: 66 hits of 1.5 take 99 from 100. The next hit goes below zero and
  // is the one that must end the game.
  EXPECT_FALSE(gm.gameOver);
  gm.ReducePlayerHealth(1.5f);
  EXPECT_TRUE(gm.gameOver);
  EXPECT_FALSE(gm.deadOnce);
  EXPECT_TRUE(w.ui->IsInvoking("LoseDelay"));
  // Lets the pending LoseDelay run out first; otherwise a second one started by the next hit
  // couldn't be told from the first.
  w.engine.AdvanceGameSeconds(2.6);
  EXPECT_FALSE(w.ui->IsInvoking("LoseDelay"));
  float before = gm.playerHealth;
  gm.ReducePlayerHealth(1.5f);
  EXPECT_FLOAT_EQ(gm.playerHealth, before - 1.5f) << "later hits still lower health";
  EXPECT_FALSE(w.ui->IsInvoking("LoseDelay")) << "but start nothing";
  EXPECT_TRUE(gm.gameOver);
}

TEST(GameManager, HealingHasNoCapButTheBarShowsAtMostFull) {
  GameplayWorld w;
  w.StartIn(1, 0);
  GameManager& gm = *w.gm;
  gm.IncreaseHealth();
  EXPECT_TRUE(gm.healthEffect->activeSelf());
  EXPECT_FLOAT_EQ(gm.playerHealth, 120);
  // Health of 120 is more than the bar can show, so the drawn fill is compared here. Taking 20
  // returns to exactly 100 and still shows full; the next 10 gives 90 and a fill of 0.9.
  EXPECT_FLOAT_EQ(gm.healthbar->VisibleFill(), 1.0f);
  gm.ReducePlayerHealth(20);
  EXPECT_FLOAT_EQ(gm.healthbar->VisibleFill(), 1.0f);
  gm.ReducePlayerHealth(10);
  EXPECT_FLOAT_EQ(gm.healthbar->VisibleFill(), 0.9f);
}

TEST(GameManager, TyperWritesOneCharacterPerStepWithItsSound) {
  GameplayWorld w;
  w.StartIn(1, 1);  // odd level: no objective of its own
  GameManager& gm = *w.gm;
  auto* sound = gm.Levelinfopaneltext->GetComponent<AudioSource>();
  // Leftover text shows that opening the box clears the panel before the first character is typed.
  gm.Levelinfopaneltext->text = "old";
  gm.ActivateObjectiveBox("Go");
  EXPECT_TRUE(gm.Levelinfopanel->activeSelf());
  EXPECT_EQ(gm.Levelinfopaneltext->text, "");
  // Characters come about 0.04 seconds apart, the first after one full step: none at 0.03, "G" at
  // 0.05 and "Go" by 0.09.
  w.engine.AdvanceGameSeconds(0.03);
  EXPECT_EQ(gm.Levelinfopaneltext->text, "");
  EXPECT_FALSE(sound->isPlaying());
  w.engine.AdvanceGameSeconds(0.02);
  EXPECT_EQ(gm.Levelinfopaneltext->text, "G");
  EXPECT_TRUE(sound->isPlaying());
  w.engine.AdvanceGameSeconds(0.04);
  EXPECT_EQ(gm.Levelinfopaneltext->text, "Go");

  // A second box while the first is typing: only the new message is typed.
  gm.ActivateObjectiveBox("Alpha");
  w.engine.AdvanceGameSeconds(0.05);
  gm.ActivateObjectiveBox("Beta");
  w.engine.AdvanceGameSeconds(1);
  EXPECT_EQ(gm.Levelinfopaneltext->text, "Beta");

  // Letters outside ASCII are typed whole.
  gm.ActivateObjectiveBox("\xC3\xA9t\xC3\xA9");  // "été"
  // Each accented letter takes two bytes in UTF-8, so typing byte by byte would show half a
  // character at this point.
  w.engine.AdvanceGameSeconds(0.05);
  EXPECT_EQ(gm.Levelinfopaneltext->text, "\xC3\xA9");
  w.engine.AdvanceGameSeconds(1);
  EXPECT_EQ(gm.Levelinfopaneltext->text, "\xC3\xA9t\xC3\xA9");

  gm.ActivateObjectiveBox("");
  EXPECT_TRUE(gm.Levelinfopanel->activeSelf());
  w.engine.AdvanceGameSeconds(1);
  EXPECT_EQ(gm.Levelinfopaneltext->text, "");
}

TEST(GameManager, ObjectiveBoxGatesTheFirstWave) {
  GameplayWorld w;
  w.StartIn(0, 4);
  w.engine.AdvanceGameSeconds(10);
  EXPECT_TRUE(w.Spawned().empty()) << "classic index 4 waits for the box to close";
  EXPECT_TRUE(w.gm->Levelinfopanel->activeSelf());
  w.gm->HideInfoPanel();
  EXPECT_FALSE(w.gm->Levelinfopanel->activeSelf());
  EXPECT_TRUE(w.gm->player_Canvas->activeSelf());
  // The wave comes about two seconds after the box closes: nothing at 1.9, four enemies at 2.1.
  w.engine.AdvanceGameSeconds(1.9);
  EXPECT_TRUE(w.Spawned().empty());
  w.engine.AdvanceGameSeconds(0.2);
  EXPECT_EQ(w.Spawned().size(), 4u);
}

TEST(GameManager, PromptWaitsOutAPauseThenRestoresTimeAndHud) {
  GameplayWorld w;
  w.StartIn(1, 0);
  GameManager& gm = *w.gm;
  // Starts inactive and is listed in hidecanvas, so only the end of the prompt can switch it on.
  GameObject* hudCanvas = w.Obj("HudCanvas", nullptr, false);
  w.ui->hidecanvas.emplace_back(hudCanvas);
  ASSERT_EQ(UIManager::instance.get(), w.ui);
  gm.Promptmessage("Find the truck");
  w.engine.time().timeScale = 0;
  // Ten real seconds with time frozen must not use up the prompt's wait, which counts game time
  // and ends near 2.5 seconds.
  w.engine.AdvanceRealSeconds(10);
  EXPECT_TRUE(gm.messageprompt->activeSelf());
  EXPECT_EQ(gm.messagetext->text, "Find the truck");
  w.engine.time().timeScale = 0.5f;
  w.engine.AdvanceGameSeconds(2.45);
  EXPECT_TRUE(gm.messageprompt->activeSelf());
  w.engine.AdvanceGameSeconds(0.1);
  EXPECT_FALSE(gm.messageprompt->activeSelf());
  EXPECT_TRUE(hudCanvas->activeSelf());
  // The scale goes to 1 and not back to the 0.5 that was in force while the prompt was showing.
  EXPECT_FLOAT_EQ(w.engine.time().timeScale, 1.0f);
}

TEST(GameManager, OpenWorldCallTaskBoxAndKillCounter) {
  GameplayWorld w;
  w.StartIn(2, 1);
  GameManager& gm = *w.gm;
  GameObject* task = gm.activeLevel.get();
  gm.Calling->SetActive(true);
  gm.ShowLevel();
  EXPECT_FALSE(gm.QuestTime->activeSelf());
  EXPECT_FALSE(gm.Calling->activeSelf());
  EXPECT_TRUE(task->activeSelf());
  EXPECT_TRUE(gm.openworldinfopanel->activeSelf());
  EXPECT_EQ(gm.openworldpaneltext->text, "Task text 1");
  EXPECT_FALSE(gm.Levelinfopanel->activeSelf());

  gm.HideInfoPanel();
  EXPECT_FALSE(gm.openworldinfopanel->activeSelf());
  EXPECT_TRUE(gm.LevelMg->Checkpoints[0]->activeSelf());
  EXPECT_EQ(gm.enemydestroyer->text, "0");
  EXPECT_EQ(gm.totalenemy->text, "4");
  EXPECT_FALSE(gm.IsInvoking("SpawnEnemy")) << "the open world spawns from its markers";
  gm.EnemyIterator();
  gm.EnemyIterator();
  EXPECT_EQ(gm.robotdestroycounter, 2);
  EXPECT_EQ(gm.enemydestroyer->text, "2");

  // Switching to the stored task shows the checkpoint whose index is the task's.
  w.prefs.SetInt("CurrentLevel_OpenWorld", 2);
  gm.ChangeLevel();
  GameObject* next = gm.OpenWorldLevels->transform().GetChild(2)->gameObject();
  EXPECT_EQ(gm.activeLevel.get(), next);
  EXPECT_TRUE(next->activeSelf());
  EXPECT_EQ(gm.LevelMg.get(), next->GetComponent<LevelStatistics>());
  EXPECT_EQ(gm.levelnotext->text, "LEVEL: 3");
  EXPECT_FALSE(gm.LevelMg->Checkpoints[0]->activeSelf());
  EXPECT_TRUE(gm.LevelMg->Checkpoints[2]->activeSelf());
}

TEST(GameManager, OpenWorldDrawsTheStartPointTwice) {
  // Same seed, same draws: the second draw of the open world is where the robot stands.
  auto startX = [](int mode) {
    GameplayWorld w;
    w.StartIn(mode, 0);
    return w.gm->robotPlayer->transform().position().x;
  };
  // Repeats the engine's draws from the default seed. This holds only while the test world keeps
  // that seed and nothing else draws before the start point is chosen; a new random call earlier
  // in the start would shift both results.
  Random r(EngineConfig{}.seed);
  int first = r.Range(0, 3);
  int second = r.Range(0, 3);
  EXPECT_FLOAT_EQ(startX(1), 100.0f + first);
  EXPECT_FLOAT_EQ(startX(2), 100.0f + second);
}

TEST(GameManager, CutsceneSubtitle) {
  GameplayWorld w;
  w.StartIn(1, 0);
  w.gm->Cutscenemessage("They are coming");
  EXPECT_TRUE(w.gm->cutscenedialogue->activeSelf());
  EXPECT_EQ(w.gm->cutscenetext->text, "They are coming");
}

}  // namespace
