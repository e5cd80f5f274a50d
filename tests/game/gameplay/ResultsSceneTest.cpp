// The results screens as the gameplay scene holds them, driven the way a player (or the console)
// would: kills by name, buttons pressed.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelStats.h"
#include "game/gameplay/StoredProgress.h"
#include "game/gameplay/UIManager.h"
#include "platform/analytics/Analytics.h"

using namespace ish;

namespace {
// Members are built in the order written, so the engine must stay first: each module is added to
// it and kept here only as a reference. Tests store their preferences between construction and
// Load, because the scene is loaded with whatever level is set by then.
struct GamePlay {
  Engine engine{EngineConfig{.echoLog = false}};
  Prefs& prefs = engine.AddModule<Prefs>(std::filesystem::path{});
  Analytics& analytics = engine.AddModule<Analytics>(std::filesystem::path{});
  PhysicsWorld& physics = engine.AddModule<PhysicsWorld>(engine);
  DataStore store{std::filesystem::path(ISH_SOURCE_DIR) / "data"};

  // Attaches the data first and loads the scene only if that gave no error; the first error text
  // is returned, and an empty one means success. The two frames run in either case, so callers
  // must check the result before they look for objects.
  std::string Load() {
    std::string err = store.Attach(engine);
    if (err.empty()) err = engine.LoadSceneNow("GamePlay");
    engine.Step(2);
    return err;
  }
  GameObject* At(const std::string& path) { return engine.FindPath(path); }
  // A path that finds nothing counts as inactive, so a false result does not tell a hidden object
  // from a missing one.
  bool Active(const std::string& path) {
    GameObject* g = At(path);
    return g && g->activeInHierarchy();
  }
  // True only if the object exists, has a Button and that button accepts the press.
  bool Press(const std::string& path) {
    GameObject* g = At(path);
    Button* b = g ? g->GetComponent<Button>() : nullptr;
    return b && b->Press();
  }
  // As a destroyed enemy robot calls it by name.
  void Kill(UIManager& ui) { ui.type()->FindMethodArgs("AddToReward", {Arg(500), Arg(true)})->callArgs(ui, {Arg(500), Arg(true)}); }
};
}  // namespace

TEST(ResultsInTheGamePlayScene, ThreeKillsWinClassicLevelThreeAndNextLoadsLevelFour) {
  GamePlay s;
  s.prefs.SetInt(keys::kCurrentLevel, 3);
  s.prefs.SetInt(keys::kUnlockedLevels, 3);
  ASSERT_EQ(s.Load(), "");
  UIManager* ui = UIManager::instance.get();
  GameManager* gm = GameManager::instance.get();
  ASSERT_TRUE(ui && gm && gm->levelStats);
  // Three kills of 500 points reach 1500 exactly, so the third one wins.
  gm->levelStats->pointsToWin = 1500;
  ASSERT_TRUE(s.Active("/GamePlayHudBars/LevelTimer"));

  for (int i = 0; i < 3; ++i) s.Kill(*ui);
  EXPECT_FALSE(s.Active("/HUD/GeneralUI"));
  EXPECT_FALSE(s.Active("/GamePlayHudBars"));
  EXPECT_TRUE(s.Active("/GamePlayResults/LevelCompleteHurdle"));
  EXPECT_TRUE(s.Active("/GamePlayResults/Screens/ScorePopUp"));
  // The banner is due one second after the winning kill and the win screen five seconds after the
  // banner; the extra 0.05 s steps just past each moment.
  s.engine.AdvanceGameSeconds(1.05);
  EXPECT_TRUE(s.Active("/GamePlayResults/Screens/VictoryBanner"));
  EXPECT_FALSE(s.Active("/GamePlayResults/Screens/WinDialouge"));
  s.engine.AdvanceGameSeconds(5.05);
  ASSERT_TRUE(s.Active("/GamePlayResults/Screens/WinDialouge"));
  EXPECT_EQ(s.At("/GamePlayResults/Screens/WinDialouge/Coins")->GetComponent<Text>()->text, "1500");
  EXPECT_EQ(s.prefs.GetInt(keys::kUnlockedLevels), 4);
  EXPECT_EQ(s.prefs.GetInt(keys::kLevelPoints), 1500);
  ASSERT_FALSE(s.analytics.Events().empty());
  EXPECT_EQ(s.analytics.Events().back().text, "Level 3 Won");

  ASSERT_TRUE(s.Press("/GamePlayResults/Screens/WinDialouge/Next"));
  EXPECT_EQ(s.prefs.GetInt(keys::kCurrentLevel), 4);
  EXPECT_TRUE(s.Active("/GamePlayResults/Screens/LoadingDialouge"));
  s.engine.Step(10);
  ASSERT_NE(GameManager::instance.get(), nullptr);
  // The old manager belongs to the scene that was replaced, so its pointer is only compared here
  // and no longer followed.
  EXPECT_NE(GameManager::instance.get(), gm);
  EXPECT_EQ(GameManager::instance->levelNo, 4);
}

TEST(ResultsInTheGamePlayScene, ThePauseButtonPausesAndResumeGoesOn) {
  GamePlay s;
  ASSERT_EQ(s.Load(), "");
  ASSERT_TRUE(s.Press("/GamePlayHudBars/PauseButton"));
  EXPECT_TRUE(s.Active("/GamePlayResults/Screens/PauseDialouge"));
  EXPECT_EQ(s.engine.time().timeScale, 0.0f);
  ASSERT_TRUE(s.Press("/GamePlayResults/Screens/PauseDialouge/Resume"));
  EXPECT_FALSE(s.Active("/GamePlayResults/Screens/PauseDialouge"));
  EXPECT_EQ(s.engine.time().timeScale, 1.0f);
  EXPECT_EQ(s.engine.audioListenerVolume, 1.0f);
}
