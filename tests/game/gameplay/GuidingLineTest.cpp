/*
 * Checks the guiding line that leads the player to the current task's destination. LineWorld loads
 * a test scene with a navigation mesh, places the player and three destinations, and wakes the
 * drawer with the wanted task already stored. The tests then advance the clock and compare the
 * drawer's path with the points and material of the line renderer. They cover the choice of
 * destination, a missing path, the texture's tiling and flow, and pausing.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/LineRenderer.h"
#include "game/gameplay/AutoPathDrawerTavrel.h"

using namespace ish;

namespace {

// The shared test world (a ground with a block at the origin), a player and three
// destinations, one per task.
struct LineWorld {
  Engine engine{EngineConfig{.echoLog = false}};
  Prefs& prefs = engine.AddModule<Prefs>(std::filesystem::path{});
  PhysicsWorld& physics = engine.AddModule<PhysicsWorld>(engine);
  Navigation& nav = engine.AddModule<Navigation>(engine);
  DataStore store{std::filesystem::path(ISH_SOURCE_DIR) / "data"};
  GameObject* player = nullptr;
  std::vector<GameObject*> dest;
  AutoPathDrawerTavrel* drawer = nullptr;
  LineRenderer* line = nullptr;

  // The task number is stored before the drawer wakes, as it decides which entry of dest the
  // drawer picks.
  explicit LineWorld(int task) {
    prefs.SetInt("CurrentLevel_OpenWorld", task);
    // Both calls return an error text, so an empty one means success.
    EXPECT_EQ(store.Attach(engine), "");
    EXPECT_EQ(engine.LoadSceneNow("TestWorld"), "");
    player = engine.CreateObject("Player");
    player->transform().localPosition = {-8, 0, 5};
    // The first destination lies straight along x from the player, 2.9 - (-8) = 10.9 m away. The
    // third lies on the far side of the block.
    for (Vec3 p : {Vec3{2.9f, 0, 5}, Vec3{-8, 0, -10}, Vec3{8, 0, 0}}) {
      dest.push_back(engine.CreateObject("Destination"));
      dest.back()->transform().localPosition = p;
    }
    GameObject* g = engine.CreateObject("GuidingLine");
    // Kept inactive until the player, offset and destinations are set, so the drawer wakes with
    // all of them in place.
    g->SetActive(false);
    line = g->AddComponent<LineRenderer>();
    drawer = g->AddComponent<AutoPathDrawerTavrel>();
    drawer->playerPos = player;
    drawer->pathLineOffset = {0, 0.2f, 0};
    for (GameObject* d : dest) drawer->locPosition.emplace_back(d);
    g->SetActive(true);
    engine.Frame();
  }
  Material& mat() { return *drawer->matTextureAnimation; }
};

TEST(AutoPathDrawerTavrel, LineRunsFromThePlayerToTheTasksDestinationAroundTheBlock) {
  LineWorld w(2);
  EXPECT_EQ(w.drawer->destinationPos.get(), w.dest[2]);
  w.engine.AdvanceGameSeconds(0.1);
  // A straight line has two points; a third means the path bends at least once.
  ASSERT_GE(w.line->positionCount(), 3) << "the block stands in the way";
  EXPECT_EQ(w.line->positionCount(), static_cast<int>(w.drawer->path.size()));
  // The tolerance lets the path's ends lie slightly off the exact object positions.
  EXPECT_NEAR(Distance(w.line->GetPosition(0), Vec3{-8, 0.2f, 5}), 0, 0.35f);
  EXPECT_NEAR(Distance(w.line->positions.back(), Vec3{8, 0.2f, 0}), 0, 0.35f);
  for (size_t i = 0; i < w.drawer->path.size(); ++i)
    EXPECT_NEAR(w.line->positions[i].y - w.drawer->path[i].y, 0.2f, 1e-4f) << "corners lifted by the offset";
  EXPECT_NE(w.line->sharedMaterial(), nullptr);
  EXPECT_EQ(w.line->sharedMaterial(), w.drawer->matTextureAnimation.get()) << "the line scrolls its own copy";

  w.dest[2]->transform().localPosition = {200, 0, 0};  // off the mesh: no path, no points
  w.engine.AdvanceGameSeconds(0.05);
  EXPECT_EQ(w.line->positionCount(), 0);
}

TEST(AutoPathDrawerTavrel, PastTheLastTaskTheLineLeadsToTheFirstTasksDestination) {
  LineWorld w(3);  // one past the three destinations, as after finishing the last task
  EXPECT_EQ(w.drawer->destinationPos.get(), w.dest[0]);
  // A task number past the end of the list must be handled without an error in the log.
  EXPECT_EQ(w.engine.log().ErrorCount(), 0u);
  w.engine.AdvanceGameSeconds(0.1);
  EXPECT_GE(w.line->positionCount(), 2);
}

TEST(AutoPathDrawerTavrel, TilingApproachesHalfTheWholeDistanceAndTheTextureFlowsOnGameTime) {
  LineWorld w(0);
  // The offset is measured from here, since the frame run by LineWorld may already have moved the
  // texture.
  const Vec2 start = w.mat().mainTextureOffset;
  w.engine.AdvanceGameSeconds(2.0);
  // The tiling moves towards its goal over time, so it is checked only after two seconds.
  EXPECT_NEAR(w.mat().mainTextureScale.x, 5.0f, 0.01f) << "10.9 m away: 10 whole metres, one repeat per two";
  EXPECT_NEAR(w.mat().mainTextureScale.y, 1.0f, 0.01f);
  EXPECT_NEAR(w.mat().mainTextureOffset.x - start.x, -1.0f, 0.02f) << "-0.5 a second";
  EXPECT_NEAR(w.mat().mainTextureOffset.y, 0.0f, 1e-6f);

  const float before = w.mat().mainTextureOffset.x;
  w.engine.time().timeScale = 0;
  // Real time passes while game time stands still, which separates the two clocks.
  w.engine.AdvanceRealSeconds(1.0);
  EXPECT_FLOAT_EQ(w.mat().mainTextureOffset.x, before) << "stands still while time does";
  w.engine.time().timeScale = 1;
  w.engine.AdvanceGameSeconds(1.0);
  EXPECT_NEAR(w.mat().mainTextureOffset.x - before, -0.5f, 0.02f);
}

TEST(AutoPathDrawerTavrel, PausingFreezesOrHidesTheLineAndATimedHideComesBack) {
  LineWorld w(0);
  w.engine.AdvanceGameSeconds(0.1);
  // A copy of the points, so later changes to the line cannot alter what it is compared with.
  const auto shape = w.line->positions;
  ASSERT_FALSE(shape.empty());
  // With false the line stays visible and only stops updating. The player then moves 3 units, so a
  // line still being drawn would start elsewhere.
  w.drawer->PauseDrawing(false);
  w.player->transform().localPosition = {-8, 0, 8};
  w.engine.AdvanceGameSeconds(0.1);
  EXPECT_EQ(w.line->positions.size(), shape.size());
  EXPECT_NEAR(Distance(w.line->positions[0], shape[0]), 0, 1e-5f) << "frozen in its last shape";
  EXPECT_TRUE(w.line->enabled());

  // Hides the line for 3 s of game time: it is still gone after 2.9 s and back after 3.1 s. Its
  // return also ends the earlier pause, as isDrawing is true again.
  w.drawer->DisbaleDrawingTillTime(3);
  EXPECT_FALSE(w.line->enabled());
  EXPECT_FALSE(w.drawer->isDrawing);
  w.engine.AdvanceGameSeconds(2.9);
  EXPECT_FALSE(w.line->enabled());
  w.engine.AdvanceGameSeconds(0.2);
  EXPECT_TRUE(w.line->enabled());
  EXPECT_TRUE(w.drawer->isDrawing);
  EXPECT_NEAR(Distance(w.line->positions[0], Vec3{-8, 0.2f, 8}), 0, 0.35f) << "drawing again from where the player is";
}

}  // namespace
