#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelStatistics.h"
#include "game/gameplay/LevelStats.h"
#include "game/gameplay/QuestTimer.h"
#include "game/gameplay/StoredProgress.h"
#include "game/gameplay/TimerUI.h"
#include "platform/analytics/Analytics.h"
#include "platform/minimap/Minimap.h"

using namespace ish;

namespace {

// The real gameplay scene, loaded from data/ with the stored keys a level choice would write.
struct RealScene {
  Engine engine{EngineConfig{.echoLog = false}};
  Prefs& prefs = engine.AddModule<Prefs>(std::filesystem::path{});
  Analytics& analytics = engine.AddModule<Analytics>(std::filesystem::path{});
  PhysicsWorld& physics = engine.AddModule<PhysicsWorld>(engine);
  DataStore store{std::filesystem::path(ISH_SOURCE_DIR) / "data"};
  GameManager* gm = nullptr;

  std::string Load(int mode, int level) {
    prefs.SetInt("mode", mode);
    for (const char* k : {"CurrentLevel", "CurrentLevel_tankMode", "CurrentLevel_Advanced", "CurrentLevel_OpenWorld"})
      prefs.SetInt(k, level);
    std::string err = store.Attach(engine);
    if (err.empty()) err = engine.LoadSceneNow("GamePlay");
    gm = GameManager::instance.get();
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
    EXPECT_EQ(s.engine.log().ErrorCount(), 0u) << "mode " << c.mode << ": " << [&] {
      std::string all;
      for (auto& l : s.engine.log().Lines()) all += l.text + "\n";
      return all;
    }();
    GameManager& gm = *s.gm;
    EXPECT_EQ(gm.levelnotext->text, c.caption);
    bool open = c.mode == kModeOpenWorld;
    GameObject* container = (open ? gm.OpenWorldLevels : gm.Levels).get();
    int child = c.mode == kModeFree ? 0 : c.level;
    EXPECT_EQ(gm.activeLevel.get(), container->transform().GetChild(child)->gameObject());
    EXPECT_EQ(gm.activePlayer.get(), gm.robotPlayer.get());
    EXPECT_EQ(gm.robotPlayer->name, "TrainRobot");
    EXPECT_EQ(gm.minimap->Target(), gm.robotPlayer.get());
    EXPECT_FLOAT_EQ(gm.healthbar->fillAmount, 1.0f);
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
    EXPECT_LE(mg->NumberOfCheckpoints, static_cast<int>(mg->Checkpoints.size()));
    EXPECT_EQ(static_cast<int>(mg->NumberOfEnemies.size()), mg->NumberOfCheckpoints);
    for (auto& cp : mg->Checkpoints) EXPECT_TRUE(cp);
  }
  EXPECT_GE(s.gm->spawnPoints->transform().childCount(), s.gm->alwaysActiveEnemies + 2);
  EXPECT_EQ(s.gm->trainplayer.size(), 3u);
}

TEST(GamePlayScene, ClassicWaveArrivesAndAnOpenWorldTaskPlaysThrough) {
  RealScene s;
  ASSERT_EQ(s.Load(0, 6), "");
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
  EXPECT_TRUE(mg.Checkpoints[0]->transform().Find("Destination")->gameObject()->activeInHierarchy())
      << "the first stage leads somewhere";
}

}  // namespace
