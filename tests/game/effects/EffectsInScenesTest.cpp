// The effects where the shipped scenes place them, driven through the automation console.
#include <gtest/gtest.h>

#include <string>

#include "app/console/Console.h"
#include "app/host/Host.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSettings.h"
#include "platform/tween/ScaleTween.h"

using namespace ish;

namespace {

class ShippedEffects : public ::testing::Test {
 protected:
  ShippedEffects() : host(HostOptions{}), console(host) {}
  // Parses with exceptions off, so a missing or malformed answer fails the expectation and comes
  // back as an empty object, and the value() lookups made on it fall back to their defaults
  // instead of throwing.
  Json Ok(const std::string& line) {
    std::optional<std::string> answer = console.Execute(line);
    Json j = answer ? Json::parse(*answer, nullptr, false) : Json();
    EXPECT_TRUE(j.is_object() && j.value("ok", false)) << line << " -> " << (answer ? *answer : "(none)");
    return j.is_object() ? j : Json::object();
  }
  bool Shown(const std::string& path) { return Ok("obj " + path).value("activeInHierarchy", false); }
  // Must stay declared before console: members are built in declaration order, and the console is
  // constructed from the host.
  Host host;
  console::Console console;
};

TEST_F(ShippedEffects, TheGameplaySkyTurnsAndTheHarbourWaterFlows) {
  Ok("load GamePlay");
  Ok("step 1");
  Material& sky = RenderSettings::Skybox(host.engine());
  const float water0 = Ok("get /World/Harbour MeshRenderer materials")["value"][0]["mainTextureOffset"][0];
  const float sky0 = sky.GetFloat("_Rotation");
  Ok("advance 2");
  EXPECT_NEAR(sky.GetFloat("_Rotation") - sky0, 3.0f, 0.1f) << "1.5 degrees a second";
  const float water1 = Ok("get /World/Harbour MeshRenderer materials")["value"][0]["mainTextureOffset"][0];
  // Over the 2 s this is 0.08 of texture offset a second.
  EXPECT_NEAR(water1 - water0, 0.16f, 0.01f);
}

TEST_F(ShippedEffects, TheShopRevealsItsRobotWithTheGroundGlow) {
  Ok("load CarShop");
  Ok("step 1");
  EXPECT_FALSE(Shown("/Showroom/Robot0/Model"));
  // Falls between two stages of the reveal: the last ring is already lit, but the robot's model is
  // still hidden.
  Ok("advance 0.45");
  EXPECT_TRUE(Shown("/Showroom/Robot0/Reveal/Ring2"));
  EXPECT_FALSE(Shown("/Showroom/Robot0/Model"));
  Ok("advance 0.5");
  EXPECT_TRUE(Shown("/Showroom/Robot0/Model"));
  // The shop shows its robot once more a second after it opens, which lights the glow again.
  Ok("advance 2.2");
  // By now 0.45 + 0.5 + 2.2 = 3.15 s have been advanced. A second glow lit about 1 s in and
  // lasting 1.8 s is over at about 2.8 s, so both showings have ended.
  EXPECT_FALSE(Shown("/Showroom/Robot0/Reveal")) << "the glow goes once the robot stands";
  EXPECT_TRUE(Shown("/Showroom/Robot0/Model"));
}

TEST_F(ShippedEffects, TheMenusPlayButtonAndModeCardsPulse) {
  Ok("load MainMenu");
  Ok("step 2");
  GameObject* play = host.engine().Find("/Canvas/MainButtons/Play");
  ASSERT_NE(play, nullptr);
  auto* tween = play->GetComponent<ScaleTween>();
  ASSERT_NE(tween, nullptr);
  EXPECT_TRUE(tween->running());
  Ok("press /Canvas/MainButtons/Play");
  Ok("step 2");
  GameObject* card = host.engine().Find("/Canvas/ModeCards/Mode2");
  ASSERT_NE(card, nullptr) << "the mode cards open";
  ASSERT_NE(card->GetComponent<ScaleTween>(), nullptr);
  // The x target of the cards' first squeeze. Two frames after the press it is still running; the
  // sway that follows it aims at 0.8.
  EXPECT_FLOAT_EQ(card->GetComponent<ScaleTween>()->x, 0.7f);
}

}  // namespace
