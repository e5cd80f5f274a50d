/*
 * Checks how the game manager swaps the robot for another form and back. FormFor works out which
 * body, camera and canvas belong to a number, and ExpectOn checks that the three are switched
 * together. Transformation hides the old form and shows an effect at its place, then brings in the
 * new form 1.5 seconds of game time later. Numbers that name no form must leave everything as it
 * was.
 */
#include <gtest/gtest.h>

#include "GameplayWorld.h"

using namespace ish;
using namespace ish::test;

namespace {

struct Form {
  GameObject* obj;
  GameObject* cam;
  GameObject* canvas;
};

struct Case {
  const char* what;
  int robotChoice;
  int there, back;  // numbers that leave the robot and come back
};

class FormSwitchTest : public ::testing::TestWithParam<Case> {};

// Car or truck for 0 and the train for the default depend on robotselection, which the stored
// VehicleIndex decides. The train shares the camera and canvas of the road vehicles.
Form FormFor(GameManager& g, int number) {
  switch (number) {
    case 0: return {g.robotselection == 0 ? g.carPlayer.get() : g.truckPlayer.get(), g.vehicle_Camera.get(), g.vehicle_Canvas.get()};
    case 2: return {g.ufoplayer.get(), g.ufoCamera.get(), g.ufoCanvas.get()};
    case 4: return {g.ElephantPlayer.get(), g.elephant_Camera.get(), g.elephant_canvas.get()};
    case 7: return {g.bikeplayer.get(), g.bikeCamera.get(), g.bikeCanvas.get()};
    default: return {g.trainplayer[g.robotselection].get(), g.vehicle_Camera.get(), g.vehicle_Canvas.get()};
  }
}

void ExpectOn(const Form& f, bool on, const char* what) {
  EXPECT_EQ(f.obj->activeSelf(), on) << what << " " << f.obj->name;
  EXPECT_EQ(f.cam->activeSelf(), on) << what << " " << f.cam->name;
  EXPECT_EQ(f.canvas->activeSelf(), on) << what << " " << f.canvas->name;
}

TEST_P(FormSwitchTest, ThereAndBackAgain) {
  const Case& c = GetParam();
  GameplayWorld w;
  // Must be stored before StartIn, as the manager takes the choice of robot from it when it
  // starts.
  w.prefs.SetInt("VehicleIndex", c.robotChoice);
  w.StartIn(1, 0);
  GameManager& g = *w.gm;
  g.player_Canvas->SetActive(true);
  Form robot{g.robotPlayer.get(), g.mainCamera.get(), g.player_Canvas.get()};
  Form other = FormFor(g, c.there);
  // Number 7, the bike, is the one form here that does not raise isTransforming; the switch itself
  // runs the same way.
  bool raises = c.there != 7;

  g.robotPlayer->transform().SetPosition({3, 0, 4});
  g.robotPlayer->transform().SetEulerAngles({0, 90, 0});
  g.Transformation(c.there);
  EXPECT_EQ(g.player_num, c.there);
  EXPECT_FALSE(g.generalUI->activeSelf());
  EXPECT_EQ(g.isTransforming, raises);
  EXPECT_TRUE(g.RobotToOthers->activeSelf());
  EXPECT_EQ(g.RobotToOthers->transform().position(), (Vec3{3, 0, 4}));
  EXPECT_EQ(g.activePlayer.get(), other.obj) << "the new form is the target during the wait";
  EXPECT_EQ(w.minimap->Target(), other.obj);
  ExpectOn(robot, false, "waiting");
  ExpectOn(other, false, "waiting");

  g.Transformation(c.back);  // pressed during the wait: ignored
  EXPECT_EQ(g.player_num, c.there);

  // 1.45 s and then 1.55 s put the end of the wait between them, at about a second and a half.
  w.engine.AdvanceGameSeconds(1.45);
  EXPECT_TRUE(g.RobotToOthers->activeSelf());
  w.engine.AdvanceGameSeconds(0.1);
  EXPECT_FALSE(g.RobotToOthers->activeSelf());
  ExpectOn(other, true, "after");
  ExpectOn(robot, false, "after");
  EXPECT_TRUE(Distance(other.obj->transform().position(), Vec3{3, 0, 4}) < 1e-4f);
  EXPECT_TRUE(Distance(other.obj->transform().forward(), robot.obj->transform().forward()) < 1e-4f);
  EXPECT_TRUE(g.generalUI->activeSelf());
  EXPECT_FALSE(g.isTransforming);

  // Moved away from where the robot vanished, so the robot must come back at the form's new place
  // and not at its own old one.
  other.obj->transform().SetPosition({-8, 0, 1});
  g.Transformation(c.back);
  EXPECT_EQ(g.activePlayer.get(), robot.obj);
  EXPECT_EQ(w.minimap->Target(), robot.obj);
  EXPECT_EQ(g.RobotToOthers->transform().position(), (Vec3{-8, 0, 1}));
  ExpectOn(other, false, "leaving");
  w.engine.AdvanceGameSeconds(1.55);
  ExpectOn(robot, true, "back");
  ExpectOn(other, false, "back");
  EXPECT_EQ(robot.obj->transform().position(), (Vec3{-8, 0, 1}));
  EXPECT_TRUE(g.generalUI->activeSelf());
  EXPECT_FALSE(g.isTransforming);
}

// The name in each case becomes part of the test's name, so it must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Numbers, FormSwitchTest,
                         ::testing::Values(Case{"car", 0, 0, 1}, Case{"truck", 2, 0, 1}, Case{"flying", 1, 2, 3},
                                           Case{"animal", 0, 4, 5}, Case{"bike", 2, 7, 8},
                                           Case{"train0", 0, 9, 10}, Case{"train1", 1, 9, 10},
                                           Case{"train2", 2, 9, 10}),
                         [](const auto& testCase) { return std::string(testCase.param.what); });

TEST(Transformation, NumbersThatNameNothingChangeNothing) {
  struct Bad {
    int choice, number;
  };
  for (Bad b : {Bad{0, 6}, Bad{0, -1}, Bad{0, 11}, Bad{1, 0}, Bad{1, 1}, Bad{2, 6}}) {
    GameplayWorld w;
    w.prefs.SetInt("VehicleIndex", b.choice);
    w.StartIn(1, 0);
    GameManager& g = *w.gm;
    // 42 is no form number, so any write to player_num would show.
    g.player_num = 42;
    g.Transformation(b.number);
    EXPECT_EQ(g.player_num, 42) << b.choice << "/" << b.number;
    EXPECT_TRUE(g.generalUI->activeSelf());
    EXPECT_TRUE(g.robotPlayer->activeSelf());
    EXPECT_FALSE(g.RobotToOthers->activeSelf());
    EXPECT_EQ(g.activePlayer.get(), g.robotPlayer.get());
    EXPECT_FALSE(g.isTransforming);
    w.engine.AdvanceGameSeconds(2);
    EXPECT_FALSE(g.carPlayer->activeSelf());
    EXPECT_FALSE(g.truckPlayer->activeSelf());
  }
}

TEST(Transformation, WaitStandsStillWhileTheGameIsPaused) {
  GameplayWorld w;
  w.StartIn(1, 0);
  GameManager& g = *w.gm;
  g.Transformation(2);
  w.engine.time().timeScale = 0;
  // Real time runs on but game time stands still, so none of the wait is used up.
  w.engine.AdvanceRealSeconds(5);
  EXPECT_FALSE(g.ufoplayer->activeSelf());
  w.engine.time().timeScale = 1;
  w.engine.AdvanceGameSeconds(1.6);
  EXPECT_TRUE(g.ufoplayer->activeSelf());
}

}  // namespace
