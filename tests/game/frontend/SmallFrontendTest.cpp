// The menu's small helpers: the train of the chosen robot, the reward-claim screen, the spinner.
#include "engine/core/Time.h"
#include "game/frontend/MainMenuRotator.h"
#include "game/frontend/RewardClaimCanvas.h"
#include "game/frontend/TrainSelection.h"
#include "MenuFixture.h"

using namespace ish;
using namespace ish::test;

namespace {

class SmallFrontend : public MenuFixture {};

TEST_F(SmallFrontend, TrainSelectionShowsOnlyTheTrainOfTheStoredRobot) {
  for (int robot = 0; robot < 3; ++robot) {
    prefs->SetInt("VehicleIndex", robot);
    // Each robot gets its own component and trains, built after the index is stored and before the
    // frame that lets it start.
    auto* ts = Obj("Trains" + std::to_string(robot))->AddComponent<TrainSelection>();
    for (int i = 0; i < 3; ++i) ts->train.emplace_back(Obj("Train" + std::to_string(i)));
    engine.Frame();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ts->train[i]->activeSelf(), i == robot) << robot << " " << i;
  }
}

TEST_F(SmallFrontend, RewardClaimDimsTheMusicAndHidesCanvasesWhileOpen) {
  auto* music = Source(Obj("Music"));
  GameObject* hud = Obj("Hud");
  GameObject* shop = Obj("Shop");
  GameObject* claim = Obj("Claim");
  // Inactive before the component is added, so the first activation comes once hidecanvas and
  // mainmenuBG are set.
  claim->SetActive(false);
  auto* rc = claim->AddComponent<RewardClaimCanvas>();
  rc->hidecanvas = {hud, shop};
  rc->mainmenuBG = music;

  claim->SetActive(true);
  EXPECT_FLOAT_EQ(music->volume, 0.15f);
  EXPECT_FALSE(hud->activeSelf());
  EXPECT_FALSE(shop->activeSelf());
  claim->SetActive(false);
  EXPECT_FLOAT_EQ(music->volume, 0.4f);
  EXPECT_TRUE(hud->activeSelf());
  EXPECT_TRUE(shop->activeSelf());
}

TEST_F(SmallFrontend, RotatorTurns81DegreesPerSecondAboutZ) {
  GameObject* g = Obj("Gear");
  g->AddComponent<MainMenuRotator>();
  engine.Frame();  // starts
  const double t0 = engine.time().time;
  const float z0 = g->transform().localEulerAngles().z;
  engine.AdvanceGameSeconds(1.0 / 3.0);
  const double turned = g->transform().localEulerAngles().z - z0;
  // The expected turn uses the time that passed on the engine's clock, so a run slightly longer
  // than a third of a second does no harm. At 81 degrees per second it comes to about 27, above
  // the floor of 20 and well short of a full turn.
  EXPECT_NEAR(turned, 81.0 * (engine.time().time - t0), 0.05);
  EXPECT_GT(turned, 20.0);
}

}  // namespace
