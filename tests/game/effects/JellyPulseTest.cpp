/*
 * Checks the two-stage pulse that a jelly component puts on its object through a ScaleTween: a
 * short squeeze whose completion callback starts a slower sway. The same sway can also be started
 * by a call delayed by delayTime. Each test lets one path act first and compares the live tween
 * with the expected numbers.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/effects/JellyPulse.h"
#include "platform/tween/ScaleTween.h"

using namespace ish;

namespace {

struct Expect {
  float x, y, time;
  const char* oncomplete;
};

// The ASSERT leaves only this function, so a caller carries on after a missing tween; the label
// tells which moment failed.
void Check(const GameObject& g, Expect e, const char* when) {
  const ScaleTween* t = g.GetComponent<ScaleTween>();
  ASSERT_NE(t, nullptr) << when;
  EXPECT_FLOAT_EQ(t->x, e.x) << when;
  EXPECT_FLOAT_EQ(t->y, e.y) << when;
  EXPECT_FLOAT_EQ(static_cast<float>(t->duration), e.time) << when;
  EXPECT_EQ(t->easetype, EaseType::easeOutElastic) << when;
  EXPECT_EQ(t->loopType, LoopType::pingPong) << when;
  EXPECT_EQ(t->oncomplete, e.oncomplete) << when;
  EXPECT_TRUE(t->running()) << when;
}

// The quick squeeze hands over to the sway at its first turn; the sway has no callback and
// keeps going, so the button never stops breathing.
template <class T>
void SqueezeThenSway(Expect squeeze, Expect sway) {
  Engine engine{EngineConfig{.echoLog = false}};
  GameObject* card = engine.CreateObject("Card");
  // Outlasts the roughly 3.3 s played here, so the sway seen below comes from the squeeze's
  // callback and not from the delayed call.
  card->AddComponent<T>()->delayTime = 5;
  engine.Step(1);
  Check(*card, squeeze, "at the start");
  // Just past the squeeze's 0.3 s, which is its first turn.
  engine.AdvanceGameSeconds(0.32);
  Check(*card, sway, "after the squeeze's first turn");
  engine.AdvanceGameSeconds(3);
  Check(*card, sway, "a while later");
  EXPECT_EQ(card->GetComponents<ScaleTween>().size(), 1u) << "one tween at a time";
  EXPECT_EQ(engine.log().ErrorCount(), 0u);
}

TEST(JellyPulse, ButtonsAndModeCardsSqueezeThenSwayWithTheirOwnNumbers) {
  SqueezeThenSway<jellyeffect>({0.9f, 1.0f, 0.3f, "scaleeffect"}, {1.0f, 0.9f, 0.8f, ""});
  SqueezeThenSway<jellyeffect_mode>({0.7f, 0.8f, 0.3f, "scaleeffect"}, {0.8f, 0.7f, 0.6f, ""});
}

TEST(JellyPulse, TheDelayedCallStartsTheSwayAgainFromWhereTheCardIs) {
  Engine engine{EngineConfig{.echoLog = false}};
  GameObject* card = engine.CreateObject("Card");
  auto* jelly = card->AddComponent<jellyeffect>();
  jelly->delayTime = 1.5f;
  engine.Step(1);
  // The delayed call is pending under the same method name that the squeeze uses as its callback.
  EXPECT_TRUE(jelly->IsInvoking("scaleeffect"));
  engine.AdvanceGameSeconds(1.6);
  EXPECT_FALSE(jelly->IsInvoking("scaleeffect"));
  // The delayed call has fired by 1.6 s, and the tween must again carry the sway's targets with no
  // callback.
  Check(*card, {1.0f, 0.9f, 0.8f, ""}, "after the delay");
}

}  // namespace
