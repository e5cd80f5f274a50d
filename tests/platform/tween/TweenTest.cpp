/*
 * Runs scale tweens on one card and checks when a run ends, what it calls and which clock it
 * follows. Jelly starts the tween most of the tests use, and its completion call reaches
 * CallCounter by method name, so the counter shows how many runs have ended. Frames last 1/60 s,
 * which makes one 0.3 s run 18 frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "platform/tween/ScaleTween.h"
#include "platform/tween/Tween.h"

namespace ish::test {
namespace {

class CallCounter : public Component {
 public:
  int calls = 0;
  void scaleeffect() { ++calls; }
  // The bound name has to match the oncomplete string in Jelly, since the tween is given only
  // text.
  static void Bind(TypeBuilder<CallCounter>& b) { b.Method("scaleeffect", &CallCounter::scaleeffect); }
};
ISH_COMPONENT(CallCounter)

class TweenTest : public ::testing::Test {
 protected:
  Engine engine{EngineConfig{.echoLog = false}};
  GameObject* card = engine.CreateObject("Card");
  CallCounter* listener = engine.CreateObject("Listener")->AddComponent<CallCounter>();
  // The y target equals the scale the tests start from, so only x should move. Tests set the
  // card's scale to one first to get a known start.
  ScaleTween* Jelly(const char* loop) {
    return Tween::ScaleTo(card, {{"x", 0.9f}, {"y", 1.0f}, {"time", 0.3f}, {"easetype", "easeOutElastic"},
                                 {"loopType", loop}, {"oncomplete", "scaleeffect"},
                                 {"oncompletetarget", listener->gameObject()}});
  }
};

TEST_F(TweenTest, CompletionIsCalledOnTheTargetOncePerRunAsTheLoopTypeSays) {
  struct Case {
    const char* loop;
    int callsAfterOneSecond;  // runs of 0.3 s ended within 1 s
    // A negative value skips the check: 1 s holds three whole runs (0.9 s), so a looping tween is
    // part way through its fourth.
    float xAtEnd;
  } const cases[] = {{"none", 1, 0.9f}, {"loop", 3, -1}, {"pingPong", 3, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop);
    card->transform().localScale = Vec3::One();
    listener->calls = 0;
    ScaleTween* t = Jelly(c.loop);
    ASSERT_NE(t, nullptr);
    engine.AdvanceGameSeconds(1.0);
    EXPECT_EQ(listener->calls, c.callsAfterOneSecond);
    if (c.xAtEnd > 0) EXPECT_FLOAT_EQ(card->transform().localScale.x, c.xAtEnd);
    // All the cases share one card, so this tween is ended, and a frame run, before the next one
    // starts.
    Tween::Stop(card);
    engine.Frame();
  }
}

TEST_F(TweenTest, PingPongGoesThereAndBackAlongTheElasticCurve) {
  card->transform().localScale = Vec3::One();
  Jelly("pingPong");
  float lowest = 1, highest = 0;
  for (int i = 0; i < 18; ++i) {  // the first 0.3 s run
    engine.Frame();
    lowest = std::min(lowest, card->transform().localScale.x);
  }
  EXPECT_LT(lowest, 0.9f) << "elastic overshoots its end";
  EXPECT_NEAR(card->transform().localScale.x, 0.9f, 0.02f);
  EXPECT_FLOAT_EQ(card->transform().localScale.y, 1.0f);
  for (int i = 0; i < 18; ++i) {
    engine.Frame();
    highest = std::max(highest, card->transform().localScale.x);
  }
  EXPECT_GT(highest, 1.0f);
  EXPECT_NEAR(card->transform().localScale.x, 1.0f, 0.02f) << "and back";
}

TEST_F(TweenTest, TweensRunOnGameTimeAndEndWithTheirObject) {
  card->transform().localScale = Vec3::One();
  Jelly("loop");
  engine.time().timeScale = 0;
  // At normal speed 60 frames would finish three runs, so zero calls means the tween stood still,
  // not that the wait was too short.
  engine.Step(60);
  EXPECT_EQ(listener->calls, 0) << "paused with the game";
  EXPECT_EQ(card->transform().localScale.x, 1.0f);
  engine.time().timeScale = 1;
  engine.Destroy(card);
  engine.Step(60);
  EXPECT_EQ(listener->calls, 0);
}

TEST_F(TweenTest, BadKeysAndValuesAreLoggedAndStartNothing) {
  for (TweenArgs args : {TweenArgs{{"easetype", "wobbly"}}, TweenArgs{{"looptype", "twice"}},
                         TweenArgs{{"time", 0.0f}}, TweenArgs{{"colour", 1}}}) {
    // Taken afresh for each set of arguments, so each must log exactly one error of its own.
    size_t before = engine.log().ErrorCount();
    EXPECT_EQ(Tween::ScaleTo(card, args), nullptr);
    EXPECT_EQ(engine.log().ErrorCount(), before + 1);
  }
  EXPECT_EQ(card->GetComponent<ScaleTween>(), nullptr);
}

}  // namespace
}  // namespace ish::test
