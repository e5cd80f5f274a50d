/*
 * Runs the counter inside a real Engine and checks the number it writes into a Text, the sound on
 * the same object and its completion event. The fixture builds one object holding these
 * components, and ShowNumber starts a count by writing the target and switching the object off and
 * on. Time moves only when a test advances the engine, so values can be read halfway.
 */
#include "game/gameplay/CounnterEffect.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

using namespace ish;

namespace {
class Counter : public ::testing::Test {
 protected:
  void SetUp() override {
    obj = engine.CreateObject("Coins");
    obj->SetActive(false);
    text = obj->AddComponent<Text>();
    sound = obj->AddComponent<AudioSource>();
    sound->playOnAwake = false;
    sound->clip = AudioClip{"Count", 10};
    counter = obj->AddComponent<CounnterEffect>();
    counter->onCounterComplete.AddListener([this] { ++completed; });
  }
  void ShowNumber(const std::string& n) {
    // Going through inactive matters on a second call: the object is already active then, and
    // SetActive(true) alone would change nothing.
    obj->SetActive(false);
    text->text = n;
    obj->SetActive(true);
  }
  Engine engine{EngineConfig{.echoLog = false}};
  GameObject* obj = nullptr;
  Text* text = nullptr;
  AudioSource* sound = nullptr;
  CounnterEffect* counter = nullptr;
  int completed = 0;
};
}  // namespace

TEST_F(Counter, CountsUpInHalfASecondOfRealTimeEvenWhenGameTimeIsFrozen) {
  engine.time().timeScale = 0;
  ShowNumber("250");
  EXPECT_EQ(text->text, "0");
  EXPECT_TRUE(sound->isPlaying());
  engine.AdvanceRealSeconds(0.25);
  int mid = counter->score;
  // Half of the 0.5 seconds should give about 125 of 250; the wide band allows for easing and
  // frame steps.
  EXPECT_GT(mid, 90);
  EXPECT_LT(mid, 160);
  EXPECT_EQ(text->text, std::to_string(mid));
  EXPECT_EQ(completed, 0);
  engine.AdvanceRealSeconds(0.3);
  EXPECT_EQ(text->text, "250");
  EXPECT_EQ(counter->score, 250);
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_EQ(completed, 1);

  ShowNumber("300");
  EXPECT_EQ(text->text, "250") << "the next count starts from the number shown";
  engine.AdvanceRealSeconds(0.6);
  EXPECT_EQ(text->text, "300");
  EXPECT_EQ(completed, 2);
}

TEST_F(Counter, ARestartHalfwayContinuesFromTheNumberShown) {
  ShowNumber("1000");
  engine.AdvanceRealSeconds(0.25);
  int shown = counter->score;
  ASSERT_GT(shown, 0);
  ASSERT_LT(shown, 1000);
  // The new target lies 100 above the number on show, so a restart from zero would fail the lower
  // bound below.
  counter->StartCounnterEffect(shown + 100);
  EXPECT_EQ(text->text, std::to_string(shown));
  engine.AdvanceRealSeconds(0.25);
  EXPECT_GE(counter->score, shown);
  EXPECT_LE(counter->score, shown + 100);
  engine.AdvanceRealSeconds(0.3);
  EXPECT_EQ(text->text, std::to_string(shown + 100));
  EXPECT_EQ(completed, 1) << "the interrupted count never completes";
}

TEST_F(Counter, TextThatIsNotAWholeNumberIsLeftAsItStands) {
  ShowNumber("12 coins");
  engine.AdvanceRealSeconds(0.6);
  EXPECT_EQ(text->text, "12 coins");
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(sound->isPlaying());
}
