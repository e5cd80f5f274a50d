/*
 * Loads the shipped gameplay scene from the data folder and plays it through the engine, so these
 * tests fail on broken data as well as on broken code. RealScene writes the stored choices,
 * attaches the data, loads the scene and steps a few frames; each test then acts through the game
 * and UI managers and moves time on. Some tests check the content itself, such as rising level
 * goals, while others follow a wave, a win, a heal or a pause to its end. Keys that a test sets
 * itself must be written before Load, since the managers read them while the scene starts.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelStatistics.h"
#include "game/gameplay/LevelStats.h"
#include "game/gameplay/QuestTimer.h"
#include "game/gameplay/StoredProgress.h"
#include "game/gameplay/TimerUI.h"
#include "game/gameplay/UIManager.h"
#include "platform/weapons/WeaponLauncher.h"
#include "platform/analytics/Analytics.h"
#include "platform/minimap/Minimap.h"

using namespace ish;

namespace {

// The real gameplay scene, loaded from data/ with the stored keys a level choice would write.
struct RealScene {
  // Has to stay the first member: the references below are bound to modules added to it, and
  // members are initialised in the order they are declared.
  Engine engine{EngineConfig{.echoLog = false}};
  Prefs& prefs = engine.AddModule<Prefs>(std::filesystem::path{});
  Analytics& analytics = engine.AddModule<Analytics>(std::filesystem::path{});
  PhysicsWorld& physics = engine.AddModule<PhysicsWorld>(engine);
  DataStore store{std::filesystem::path(ISH_SOURCE_DIR) / "data"};
  GameManager* gm = nullptr;

  // Returns the error text, which is empty on success. The same level goes under all four keys, so
  // a caller needn't know which key its mode reads.
  std::string Load(int mode, int level) {
    prefs.SetInt("mode", mode);
    for (const char* k : {"CurrentLevel", "CurrentLevel_tankMode", "CurrentLevel_Advanced", "CurrentLevel_OpenWorld"})
      prefs.SetInt(k, level);
    std::string err = store.Attach(engine);
    // Skipped when attaching fails, so the first error is the one returned.
    if (err.empty()) err = engine.LoadSceneNow("GamePlay");
    gm = GameManager::instance.get();
    // Gives the scene its first frames, so work the components do on their first updates is done
    // before a test looks.
    engine.Step(3);
    return err;
  }
};

TEST(GamePlayScene, LoadsCleanAndSetsUpEveryMode) {
  struct Case {
    int mode, level;
    const char* caption;
  };
  for (Case c : {Case{0, 0, "LEVEL 1"}, Case{0, 7, "LEVEL 8"}, Case{1, 3, "LEVEL 4"}, Case{3, 19, "LEVEL 20"},
                 Case{4, 5, "FREE MODE "}, Case{2, 5, "Task: 6"}}) {
    RealScene s;
    ASSERT_EQ(s.Load(c.mode, c.level), "");
    ASSERT_NE(s.gm, nullptr);
    // The lambda that joins the log lines runs only when the check fails, so a passing case pays
    // nothing for it.
    EXPECT_EQ(s.engine.log().ErrorCount(), 0u) << "mode " << c.mode << ": " << [&] {
      std::string all;
      for (auto& l : s.engine.log().Lines()) all += l.text + "\n";
      return all;
    }();
    GameManager& gm = *s.gm;
    EXPECT_EQ(gm.levelnotext->text, c.caption);
    bool open = c.mode == kModeOpenWorld;
    GameObject* container = (open ? gm.OpenWorldLevels : gm.Levels).get();
    // Free mode plays the first level object whatever level is stored: its case stores 5 and still
    // expects child 0.
    int child = c.mode == kModeFree ? 0 : c.level;
    EXPECT_EQ(gm.activeLevel.get(), container->transform().GetChild(child)->gameObject());
    EXPECT_EQ(gm.activePlayer.get(), gm.robotPlayer.get());
    EXPECT_EQ(gm.robotPlayer->name, "TrainRobot");
    EXPECT_EQ(gm.minimap->Target(), gm.robotPlayer.get());
    EXPECT_FLOAT_EQ(gm.healthbar->fillAmount, 1.0f);
    EXPECT_EQ(s.engine.FindPath("/HUD/GeneralUI/KillCounter")->activeSelf(), open) << "the task's kill counter";
    if (open) {
      ASSERT_NE(QuestTimer::instance.get(), nullptr);
      EXPECT_TRUE(gm.LevelMg);
    } else if (TimerUI* t = TimerUI::instance.get()) {
      EXPECT_NEAR(t->myTime, gm.levelStats->time, 0.1f);
    }
  }
}

TEST(GamePlayScene, LevelsGrowHarderAndTasksHaveStages) {
  RealScene s;
  ASSERT_EQ(s.Load(0, 0), "");
  GameObject* levels = s.gm->Levels.get();
  ASSERT_GE(levels->transform().childCount(), 20);
  // Starting from zero also makes the first level prove that its time and points are above zero.
  // Each later level must beat the one before it; an equal value fails.
  float lastTime = 0;
  int lastPoints = 0;
  for (int i = 0; i < levels->transform().childCount(); ++i) {
    auto* st = levels->transform().GetChild(i)->gameObject()->GetComponent<LevelStats>();
    ASSERT_NE(st, nullptr);
    EXPECT_GT(st->time, lastTime);
    EXPECT_GT(st->pointsToWin, lastPoints);
    if (st->showtext) EXPECT_FALSE(st->message.empty()) << "level " << i;
    lastTime = st->time;
    lastPoints = st->pointsToWin;
  }
  GameObject* tasks = s.gm->OpenWorldLevels.get();
  ASSERT_GE(tasks->transform().childCount(), 6);
  for (int i = 0; i < tasks->transform().childCount(); ++i) {
    auto* mg = tasks->transform().GetChild(i)->gameObject()->GetComponent<LevelStatistics>();
    ASSERT_NE(mg, nullptr);
    // A task may list more checkpoints than it uses, but never fewer, and it needs exactly one
    // enemy count for each checkpoint used. With three in use, NumberOfEnemies must hold three
    // entries.
    EXPECT_LE(mg->NumberOfCheckpoints, static_cast<int>(mg->Checkpoints.size()));
    EXPECT_EQ(static_cast<int>(mg->NumberOfEnemies.size()), mg->NumberOfCheckpoints);
    for (auto& cp : mg->Checkpoints) EXPECT_TRUE(cp);
  }
  // Asks for two spare spawn points beyond the enemies kept active, so four such enemies need at
  // least six points.
  EXPECT_GE(s.gm->spawnPoints->transform().childCount(), s.gm->alwaysActiveEnemies + 2);
  EXPECT_EQ(s.gm->trainplayer.size(), 3u);
}

TEST(GamePlayScene, ClassicWaveArrivesAndAnOpenWorldTaskPlaysThrough) {
  RealScene s;
  ASSERT_EQ(s.Load(0, 6), "");
  // Just past the two-second delay of the first wave. Classic index 6 needs no box to be closed
  // for it.
  s.engine.AdvanceGameSeconds(2.1);
  EXPECT_EQ(s.engine.FindGameObjectsWithTag("Enemy").size(), 4u);
  ASSERT_EQ(s.analytics.Events().size(), 1u);
  EXPECT_EQ(s.analytics.Events()[0].text, "Classic_ModeLevel No6 Start");

  RealScene ow;
  ASSERT_EQ(ow.Load(2, 0), "");
  GameManager& gm = *ow.gm;
  gm.ShowLevel();
  EXPECT_TRUE(gm.openworldinfopanel->activeSelf());
  EXPECT_FALSE(gm.openworldpaneltext->text.empty());
  gm.HideInfoPanel();
  LevelStatistics& mg = *gm.LevelMg;
  EXPECT_TRUE(mg.Checkpoints[0]->activeSelf());
  // activeInHierarchy also needs every parent to be active, so this fails if the destination is
  // switched on under a hidden stage.
  EXPECT_TRUE(mg.Checkpoints[0]->transform().Find("Destination")->gameObject()->activeInHierarchy())
      << "the first stage leads somewhere";
}

TEST(GamePlayScene, EveryLevelObjectOpensItsObjectiveBoxSoPlayCanBegin) {
  // Tank and advanced play begins only when the box closes: a level without one never starts.
  {
    RealScene s;  // gone before the next scene, whose manager becomes the one instance
    ASSERT_EQ(s.Load(0, 0), "");
    GameObject* levels = s.gm->Levels.get();
    for (int i = 0; i < levels->transform().childCount(); ++i) {
      auto* st = levels->transform().GetChild(i)->gameObject()->GetComponent<LevelStats>();
      EXPECT_TRUE(st->showtext) << "level " << i + 1;
      EXPECT_FALSE(st->message.empty()) << "level " << i + 1;
    }
  }
  for (auto [mode, level] : {std::pair{1, 5}, std::pair{3, 12}}) {
    RealScene s;
    ASSERT_EQ(s.Load(mode, level), "");
    ASSERT_TRUE(s.gm->Levelinfopanel->activeSelf()) << "mode " << mode;
    // Five seconds is well over the wave's two-second delay, so an empty field here means that the
    // box holds the wave back and not that it is merely late. The same delay then passes after
    // closing.
    s.engine.AdvanceGameSeconds(5);
    EXPECT_EQ(s.engine.FindGameObjectsWithTag("Enemy").size(), 0u) << "mode " << mode << ": nothing comes before the box closes";
    s.gm->HideInfoPanel();
    s.engine.AdvanceGameSeconds(2.1);
    EXPECT_GE(s.engine.FindGameObjectsWithTag("Enemy").size(), 1u) << "mode " << mode;
  }
}

TEST(GamePlayScene, FreeModeHasNoClockAndNeverTimesOut) {
  RealScene s;
  ASSERT_EQ(s.Load(4, 0), "");
  ASSERT_NE(s.gm->timer.get(), nullptr);
  EXPECT_FALSE(s.gm->timer->activeInHierarchy());
  // Read from the level that free mode plays, so the wait below outlasts its limit by ten seconds
  // even if the data changes.
  const float limit = s.gm->levelStats->time;
  s.engine.AdvanceGameSeconds(limit + 10);
  UIManager* ui = UIManager::instance.get();
  ASSERT_NE(ui, nullptr);
  EXPECT_FALSE(ui->LoseDialouge->activeSelf());
  EXPECT_EQ(s.engine.time().timeScale, 1.0f);
}

TEST(GamePlayScene, AnOpenWorldTaskIsNotWonByPoints) {
  RealScene s;
  ASSERT_EQ(s.Load(2, 0), "");
  UIManager* ui = UIManager::instance.get();
  // Forty rewards of 500 add up to 20000 points; the wait that follows is longer than the banner
  // before a win screen.
  for (int i = 0; i < 40; ++i) ui->AddToReward(500, false);
  s.engine.AdvanceGameSeconds(7);
  EXPECT_FALSE(ui->levelcompletehurdle->activeSelf());
  EXPECT_FALSE(ui->WinDialouge->activeSelf());
  EXPECT_EQ(s.prefs.GetInt("LevelPoints"), 0);
}

TEST(GamePlayScene, TheHealEffectGoesAwayAfterTheHeal) {
  RealScene s;
  ASSERT_EQ(s.Load(0, 0), "");
  s.gm->IncreaseHealth();
  EXPECT_TRUE(s.gm->healthEffect->activeSelf());
  s.engine.AdvanceGameSeconds(1.6);
  EXPECT_FALSE(s.gm->healthEffect->activeSelf());
}

TEST(GamePlayScene, AWinRaisesTheBarrierAroundThePlayerClearsEnemiesAndCountsTheLevelUp) {
  RealScene s;
  ASSERT_EQ(s.Load(0, 2), "");
  GameObject* player = s.gm->activePlayer.get();
  const Vec3 at = player->transform().position();
  GameObject* near = s.engine.CreateObject("NearEnemy");
  near->tag = "Enemy";
  // Puts the enemy 13 units away on the ground plane (12 and 5 along the two axes), off the
  // player's own spot but within the barrier's reach.
  near->transform().SetPosition(at + Vec3{12, 1, 5});
  near->AddComponent<BoxCollider>();
  // A kinematic body isn't moved by gravity or pushes, so the enemy is still in place when the
  // barrier rises.
  near->AddComponent<Rigidbody>()->isKinematic = true;
  s.engine.Step(2);
  UIManager* ui = UIManager::instance.get();
  while (ui->currentPoints < s.gm->levelStats->pointsToWin) ui->AddToReward(500, false);
  ASSERT_TRUE(ui->levelcompletehurdle->activeSelf());
  // Only x and z are compared with the player's position, so the barrier's height is left free.
  const Vec3 barrier = ui->levelcompletehurdle->transform().position();
  EXPECT_NEAR(barrier.x, at.x, 0.01f);
  EXPECT_NEAR(barrier.z, at.z, 0.01f);
  // The barrier works through physics, so the enemy is gone only after some further steps and not
  // at the moment of the win.
  s.engine.Step(3);
  EXPECT_FALSE(near->activeSelf()) << "the barrier clears enemies inside it";
  EXPECT_TRUE(player->activeSelf());

  s.engine.AdvanceGameSeconds(6.1);  // banner, then the win screen
  ASSERT_TRUE(ui->WinDialouge->activeSelf());
  Text* number = s.engine.FindPath("/GamePlayResults/Screens/WinDialouge/LevelUp/Number")->GetComponent<Text>();
  // The win screen counts up in two stages: level index 2 is shown as "3" at first and becomes "4"
  // by 2.7 seconds in all.
  s.engine.AdvanceGameSeconds(0.6);
  EXPECT_EQ(number->text, "3") << "the level just played";
  s.engine.AdvanceGameSeconds(2.1);
  EXPECT_EQ(number->text, "4") << "then the next one";
  EXPECT_TRUE(s.engine.FindPath("/GamePlayResults/Screens/WinDialouge/LevelUp/Badge")->activeSelf());
}

TEST(GamePlayScene, MilestoneLevelsShowTheirEnemyIntelWithTheObjective) {
  RealScene s;
  // Index 9 is the tenth level, which has intel to show; index 1 below is an ordinary level, where
  // the panel must stay hidden.
  ASSERT_EQ(s.Load(0, 9), "");
  GameObject* intel = s.engine.FindPath("/HUD/LevelInfoPanel/EnemyIntel");
  ASSERT_NE(intel, nullptr);
  EXPECT_TRUE(intel->activeInHierarchy());
  EXPECT_EQ(s.engine.FindPath("/HUD/LevelInfoPanel/EnemyIntel/Name")->GetComponent<Text>()->text, "Brute");
  RealScene plain;
  ASSERT_EQ(plain.Load(0, 1), "");
  EXPECT_FALSE(plain.engine.FindPath("/HUD/LevelInfoPanel/EnemyIntel")->activeSelf());
}

TEST(GamePlayScene, EachRobotsButtonsNameTheFormsItBecomes) {
  struct Case {
    int robot;
    const char *animal, *flyer;
    bool vehicleButton;
  };
  for (Case c : {Case{0, "WolfLook", "DroneLook", true}, Case{1, "ElephantLook", "MiniDragonLook", false},
                 Case{2, "LionLook", "HelicopterLook", true}}) {
    RealScene s;
    // Written before Load, because the manager reads the robot choice as it is created.
    s.prefs.SetInt("VehicleIndex", c.robot);
    ASSERT_EQ(s.Load(0, 0), "");
    GameManager& gm = *s.gm;
    // Both forms carry the looks of several robots as children. Exactly one may be active on each,
    // and it must belong to the chosen robot: robot 0 shows only WolfLook or DroneLook.
    for (GameObject* form : {gm.ElephantPlayer.get(), gm.ufoplayer.get()}) {
      int shown = 0;
      for (int i = 0; i < form->transform().childCount(); ++i) {
        GameObject* look = form->transform().GetChild(i)->gameObject();
        if (!look->activeSelf()) continue;
        ++shown;
        EXPECT_TRUE(look->name == c.animal || look->name == c.flyer) << "robot " << c.robot << ": " << look->name;
      }
      EXPECT_EQ(shown, 1) << "robot " << c.robot << ", " << form->name;
    }
    gm.HideInfoPanel();  // the player's buttons come up
    s.engine.Step(1);
    GameObject* vehicleButton = s.engine.FindPath("/HUD/PlayerCanvas/TransformButtons/VehicleBtn");
    EXPECT_EQ(vehicleButton->activeSelf(), c.vehicleButton) << "robot " << c.robot;
    EXPECT_EQ(s.engine.log().ErrorCount(), 0u);
  }
}

}  // namespace

namespace {
TEST(GamePlayScene, PausingStopsTheRocketsHomingAndResumingStartsItAgain) {
  RealScene s;
  ASSERT_EQ(s.Load(0, 0), "");
  UIManager* ui = UIManager::instance.get();
  ASSERT_NE(ui, nullptr);
  ASSERT_FALSE(ui->missile.empty());
  // Returns how many launchers are homing and how many there are. Inactive children are included,
  // since a launcher may sit under a form that isn't in use.
  auto homing = [&] {
    int on = 0, all = 0;
    for (auto& m : ui->missile)
      for (WeaponLauncher* l : m->GetComponentsInChildren<WeaponLauncher>(true)) {
        ++all;
        on += l->Homing();
      }
    return std::pair{on, all};
  };
  // Without this check an empty list would pass everything below, as zero homing equals zero in
  // all.
  ASSERT_GT(homing().second, 0) << "the rocket launchers are listed";
  EXPECT_EQ(homing().first, homing().second);
  ui->Pause();
  EXPECT_EQ(homing().first, 0);
  ui->Resume();
  EXPECT_EQ(homing().first, homing().second);
}
}  // namespace
