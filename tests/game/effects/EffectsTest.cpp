/*
 * Runs the visual effect components on bare engines built in code, with no scene loaded. Objects
 * are created inactive, given their components and fields, and only then activated, because the
 * ground glow and the texture changer do their work on being shown. Game time is then advanced and
 * the outcome read from active flags and material values. The sky tests go through the skybox
 * material that World installs, which the effects reach without being handed it.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/effects/OnEnableGroundShine.h"
#include "game/effects/SpriteChanger.h"
#include "game/effects/WaterMover.h"
#include "game/effects/WeatherFeels.h"

using namespace ish;

namespace {

struct World {
  Engine engine{EngineConfig{.echoLog = false}};
  RenderSettings* sky = nullptr;
  // Exposure starts at 1, so the 0.2 expected later can only come from the effect dimming the sky.
  World() {
    GameObject* s = engine.CreateObject("Lighting");
    sky = s->AddComponent<RenderSettings>();
    sky->skybox = std::make_shared<Material>();
    sky->skybox->SetFloat("_Exposure", 1);
  }
  // Deactivates the object before the caller adds components, so that their first enabling waits
  // for the test's own SetActive(true), when the fields are filled in.
  GameObject* Obj(const std::string& n, bool active = true) {
    GameObject* g = engine.CreateObject(n);
    g->SetActive(active);
    return g;
  }
};

TEST(Effects, GroundShineLightsItsStagesRevealsTheRobotAndGoesAfterOnePointEightSeconds) {
  World w;
  GameObject* robot = w.Obj("Robot", false);
  std::vector<GameObject*> rings;
  for (int i = 0; i < 3; ++i) rings.push_back(w.Obj("Ring" + std::to_string(i)));
  GameObject* glow = w.Obj("Glow", false);
  auto* shine = glow->AddComponent<OnEnableGroundShine>();
  for (GameObject* r : rings) shine->groundshine.emplace_back(r);
  shine->robo = robot;

  // The second pass starts from what the first left behind, which shows that the effect resets its
  // rings and its timing on each showing.
  for (int run = 0; run < 2; ++run) {
    const double t0 = w.engine.time().time;
    glow->SetActive(true);
    for (GameObject* r : rings) EXPECT_FALSE(r->activeSelf());
    // Takes a time since this showing and advances only what is left of it, so overshoot from
    // whole frames does not add up: at(0.32) after at(0.12) advances about 0.2 s.
    auto at = [&](double t) { w.engine.AdvanceGameSeconds(t0 + t - w.engine.time().time); };
    at(0.12);
    EXPECT_TRUE(rings[0]->activeSelf());
    EXPECT_FALSE(rings[1]->activeSelf());
    at(0.32);
    EXPECT_TRUE(rings[2]->activeSelf());
    EXPECT_FALSE(robot->activeSelf());
    at(0.82);
    EXPECT_TRUE(robot->activeSelf());
    EXPECT_FLOAT_EQ(w.sky->skybox->GetFloat("_Exposure"), 0.2f);
    at(1.78);
    EXPECT_TRUE(glow->activeSelf());
    at(1.83);
    EXPECT_FALSE(glow->activeSelf());
    for (GameObject* r : rings) EXPECT_FALSE(r->activeSelf());
    robot->SetActive(false);  // the second showing runs it all again
  }
}

TEST(Effects, SkyTurnsWithPlayTimeAndWaterScrollsOnlyItsOwnMaterial) {
  World w;
  w.Obj("Weather")->AddComponent<WeatherFeels>()->SkyMoveSpeedMultiplier = 2;
  // One material is given to both renderers, so scrolling that wrote to it directly would also
  // move the still pond.
  auto shared = std::make_shared<Material>();
  GameObject* river = w.Obj("River", false);
  river->AddComponent<MeshRenderer>()->materials = {shared};
  river->AddComponent<WaterMover>()->speed = 0.25f;
  GameObject* pond = w.Obj("Pond", false);
  pond->AddComponent<MeshRenderer>()->materials = {shared};
  pond->AddComponent<WaterMover>()->speed = 0;
  river->SetActive(true);
  pond->SetActive(true);
  w.engine.AdvanceGameSeconds(4);
  // A multiplier of 2 over 4 s gives 8 degrees.
  EXPECT_NEAR(w.sky->skybox->GetFloat("_Rotation"), 8, 0.05f);
  // A speed of 0.25 over 4 s gives 1.0; the offset is expected to reach a full tile without
  // wrapping back to 0.
  EXPECT_NEAR(river->GetComponent<MeshRenderer>()->sharedMaterial()->mainTextureOffset.x, 1.0f, 0.01f);
  EXPECT_FLOAT_EQ(pond->GetComponent<MeshRenderer>()->sharedMaterial()->mainTextureOffset.x, 0);
  EXPECT_FLOAT_EQ(shared->mainTextureOffset.x, 0) << "the shared water look is left alone";
}

TEST(Effects, SpriteChangerShowsEachTextureOnceARoundAndNeverTwiceInARow) {
  struct Case {
    int textures;
  };
  for (Case c : {Case{2}, Case{3}, Case{5}}) {
    World w;
    GameObject* board = w.Obj("Billboard", false);
    auto* sc = board->AddComponent<SpriteChanger>();
    for (int i = 0; i < c.textures; ++i) sc->sprites.push_back("Poster" + std::to_string(i));
    sc->mat = std::make_shared<Material>();
    std::vector<std::string> picks;
    // Each showing makes one pick, and hiding the board again arms the next. Four rounds are
    // recorded, for example 12 picks for 3 textures.
    for (int i = 0; i < 4 * c.textures; ++i) {
      board->SetActive(true);
      picks.push_back(sc->mat->mainTexture);
      board->SetActive(false);
    }
    EXPECT_NE(picks[0], "Poster0") << "the first pick is never texture 0";
    // Compares neighbours across round borders too, so the last texture of one round may not open
    // the next.
    for (size_t i = 1; i < picks.size(); ++i) EXPECT_NE(picks[i], picks[i - 1]) << c.textures << " textures";
    // Each round shows every texture once.
    for (size_t r = 0; r + c.textures <= picks.size(); r += c.textures) {
      // A set drops duplicates, so it holds as many names as there are textures only if none was
      // repeated within the round.
      std::set<std::string> round(picks.begin() + r, picks.begin() + r + c.textures);
      EXPECT_EQ(round.size(), static_cast<size_t>(c.textures)) << c.textures << " textures, round at " << r;
    }
    // With two textures the rules leave a single order: start on 1, show 0 to finish the round,
    // then 1 again because 0 was just shown.
    if (c.textures == 2) EXPECT_EQ(picks, (std::vector<std::string>{"Poster1", "Poster0", "Poster1", "Poster0", "Poster1", "Poster0", "Poster1", "Poster0"}));
  }

  World one;
  GameObject* board = one.Obj("Billboard", false);
  auto* sc = board->AddComponent<SpriteChanger>();
  sc->sprites = {"Only"};
  sc->mat = std::make_shared<Material>();
  board->SetActive(true);
  EXPECT_EQ(sc->mat->mainTexture, "Only") << "a single texture is simply shown";
}

}  // namespace
