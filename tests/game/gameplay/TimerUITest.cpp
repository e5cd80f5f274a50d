/*
 * Checks the level clock and the quest countdown: their text, the warning panel, and what happens
 * at zero. LevelClock builds the results scene and adds one TimerUI; a test then sets myTime, runs
 * frames and reads the texts and panels. When the level clock runs out the lose screen opens and
 * time freezes, while the quest countdown opens the call panel and lets time go on.
 */
#include "game/gameplay/TimerUI.h"

#include <cmath>

#include "game/gameplay/QuestTimer.h"
#include "tests/game/gameplay/ResultsFixture.h"

using namespace ish;
using ish::test::ResultsScene;

TEST(ClockFormat, PadsMinutesAndSecondsAndStopsAtZero) {
  // Minutes are not folded into hours: 61234 s is 1020 minutes and 34 seconds. Negative times and
  // NAN both show zero.
  const struct {
    float seconds;
    const char* shown;
  } cases[] = {
      {125.7f, "02 : 05"}, {600, "10 : 00"},    {59.9f, "00 : 59"}, {75.3f, "01 : 15"},
      {9.5f, "00 : 09"},   {60, "01 : 00"},     {0.99f, "00 : 00"}, {0, "00 : 00"},
      {-12, "00 : 00"},    {6000, "100 : 00"},  {61234, "1020 : 34"}, {NAN, "00 : 00"},
  };
  for (auto& c : cases) EXPECT_EQ(FormatClock(c.seconds), c.shown) << c.seconds;
  EXPECT_EQ(FormatClockPlain(125.7f), "2 : 5");
}

namespace {
class LevelClock : public ResultsScene {
 protected:
  // Build must run first, as the timer works with the scene's ui and gm. The texts and the time
  // are set before the first frame runs the component.
  TimerUI* MakeTimer(float seconds) {
    Build();
    GameObject* obj = engine.CreateObject("Timer");
    timer = obj->AddComponent<TimerUI>();
    timer->timertxt = MakeText("Clock");
    timer->timelefttxt = MakeText("TimeLeft");
    timer->timerleftpanel = engine.CreateObject("TimeLeftPanel");
    timer->myTime = seconds;
    return timer;
  }
  TimerUI* timer = nullptr;
};
}  // namespace

TEST_F(LevelClock, ShowsTheTimeAtTheStartOfTheFrameAndWarnsInTheLastThirtySeconds) {
  MakeTimer(75.3f);
  engine.Step(1);
  EXPECT_EQ(timer->timertxt->text, "01 : 15");
  EXPECT_FALSE(timer->timerleftpanel->activeSelf()) << "hidden on the first frame";

  // One frame's time is added so that 29.99 s is left after this frame's countdown, just inside
  // the last thirty; the text cuts it to 29.
  timer->myTime = 29.99f + engine.time().deltaTime;
  engine.Step(1);
  EXPECT_TRUE(timer->timerleftpanel->activeSelf());
  EXPECT_EQ(timer->timelefttxt->text, "29");

  timer->myTime = 9.5f;
  engine.Step(1);
  EXPECT_EQ(timer->timertxt->text, "00 : 09");
  EXPECT_EQ(timer->timelefttxt->text, "9");
}

// The clock text is made once a second; each frame must still show the clock, whatever wrote
// over it, and follow a limit the game sets anew.
TEST_F(LevelClock, EveryFrameShowsTheClockWhateverWroteOverIt) {
  MakeTimer(75.9f);
  engine.Step(1);
  EXPECT_EQ(timer->timertxt->text, "01 : 15");
  timer->timertxt->text = "paused";
  engine.Step(1);
  EXPECT_EQ(timer->timertxt->text, "01 : 15");
  timer->myTime = 120.5f;
  engine.Step(1);
  EXPECT_EQ(timer->timertxt->text, "02 : 00");
  // Forty frames must use up more than the half second above 120, so the clock falls to 119 and a
  // fraction.
  for (int i = 0; i < 40; ++i) engine.Step(1);
  EXPECT_EQ(timer->timertxt->text, "01 : 59");
}

TEST_F(LevelClock, StandsStillWhileTimeIsFrozen) {
  MakeTimer(50);
  engine.Step(1);
  engine.time().timeScale = 0;
  float before = timer->myTime;
  engine.Step(30);
  EXPECT_EQ(timer->myTime, before);
}

TEST_F(LevelClock, ATimeLimitOfZeroTimesOutOnTheFirstFrameAndReportsItOnce) {
  MakeTimer(0);
  engine.Step(1);
  EXPECT_EQ(timer->timertxt->text, "00 : 00");
  EXPECT_EQ(engine.time().timeScale, 0.0f);
  EXPECT_EQ(engine.audioListenerVolume, 0.0f);
  EXPECT_TRUE(Shown(ui->LoseDialouge));
  EXPECT_EQ(timer->addd, 1);
  EXPECT_EQ(InterstitialRequests(), 0);

  // Later frames keep the clock at zero but report nothing again.
  ui->LoseDialouge->SetActive(false);
  // The lose screen was just hidden by hand, so a second report would show it again.
  engine.Step(5);
  EXPECT_FALSE(Shown(ui->LoseDialouge));
  EXPECT_EQ(timer->timertxt->text, "00 : 00");
  EXPECT_TRUE(timer->timerleftpanel->activeSelf());
  EXPECT_EQ(timer->timelefttxt->text, "0");
  EXPECT_TRUE(ui->levelcompleteDestroyObjects[0]);
}

TEST_F(LevelClock, StopsOnceTheLevelIsWonSoTheVictoryIsNotFrozen) {
  MakeTimer(3);
  engine.Step(1);
  ui->AddToReward(1500, false);
  // The victory takes six seconds, longer than the three on the clock, so time left at the end
  // proves that the countdown stopped.
  engine.AdvanceGameSeconds(6.5);
  EXPECT_TRUE(Shown(ui->WinDialouge));
  EXPECT_FALSE(Shown(ui->LoseDialouge));
  EXPECT_GT(timer->myTime, 0.0f);
}

TEST_F(ResultsScene, CallCountdownRunsOutIntoTheCallPanelWithoutFreezingTheGame) {
  Build();
  auto* quest = engine.CreateObject("QuestTimer")->AddComponent<QuestTimer>();
  quest->timertxt = MakeText("QuestClock");
  quest->myTime = 15;
  engine.Step(1);
  EXPECT_EQ(quest->timertxt->text, "00 : 15");
  engine.AdvanceGameSeconds(1.0);
  EXPECT_EQ(quest->timertxt->text, "00 : 14");
  EXPECT_FALSE(Shown(gm->Calling));
  engine.AdvanceGameSeconds(14.1);
  EXPECT_EQ(quest->timertxt->text, "00 : 00");
  EXPECT_EQ(quest->addd, 1);
  EXPECT_TRUE(Shown(gm->Calling));
  EXPECT_TRUE(HudHidden());
  EXPECT_EQ(engine.audioListenerVolume, 0.0f);
  EXPECT_EQ(engine.time().timeScale, 1.0f);
}
