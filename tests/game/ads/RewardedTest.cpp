/*
 * Runs the ad manager on simulated time and checks that one watched video pays one reward,
 * whichever network shows it. Tests script the networks with Behave, build the manager, let
 * loading time pass and only then set rewardedSuccess, which a payment uses up. The WatchVideo
 * tests add a helper and a button and follow a press through to the coins kept in prefs. RunUntil
 * takes a moment on the clock and RunFor a span, so times counted from the helper's start are
 * added to t0.
 */
#include "AdsFixture.h"
#include "engine/ui/Button.h"
#include "game/ads/WatchVideoHelper.h"
#include "game/gameplay/PlayerWallet.h"
#include "game/gameplay/StoredProgress.h"

namespace ish::test {
namespace {

// A reward callback that does not clear itself: the manager alone must keep it one-shot.
RewardCallback Counter(int& paid) {
  return RewardCallback{[&paid] { ++paid; }, "counter"};
}

TEST_F(AdsTest, TwoEntriesSubscribedTwicePayOnce) {
  Behave("unit=* fill=0 latency=1.5 show=1");
  MediatedAds_Multiple* m = MakeManager(0, 0, 2, 0.5f, 0.5f, 1, [](MediatedAds_Multiple& a) { a.useToastTestMode = true; });
  // Nothing may be loaded yet: with no fill the entries stay without an ad, so the next request
  // attaches its listeners a second time.
  RunUntil(6);  // the start-up run attached both entries; their loads failed
  Behave("unit=* fill=1 latency=1.5 show=1");
  m->RequestingPrimaryRewarded();  // the second run attaches both again before any ad arrives
  RunFor(5);
  ASSERT_TRUE(m->isPrimary_Secondary_RewardedVideoAvailable());
  // Two entries attached in two runs make 2 x 2 = 4 listeners on one shared event.
  EXPECT_EQ(nets->primary().RewardedVideo()->OnAdRewarded.ListenerCount(), 4u);
  int paid = 0;
  m->rewardedSuccess = Counter(paid);
  m->CallPrimary_Secondary_RewardeVideo();
  EXPECT_EQ(Records("primary", "rewarded.show").size(), 1u);
  RunFor(2);
  // The single show reaches all four listeners, hence four toasts; the first to run empties
  // rewardedSuccess, so the other three find nothing to pay.
  EXPECT_EQ(ToastCount("Reward added successfully of Revide player  "), 4);
  EXPECT_EQ(paid, 1);
  EXPECT_FALSE(m->rewardedSuccess);
}

struct Completion {
  const char* line;
  int expectedPays;
};

class SecondaryCompletion : public AdsTest, public ::testing::WithParamInterface<Completion> {};

TEST_P(SecondaryCompletion, PaysOnlyForOneCompletedReportPerShow) {
  Behave(std::string("unit=rewarded_main ") + GetParam().line);
  // Without a primary rewarded entry, the primary-first call below falls through to the secondary
  // unit.
  MediatedAds_Multiple* m = MakeManager(0, 0, 0);
  RunUntil(3);
  ASSERT_TRUE(m->secondaryAds.secondaryRewardedLoaded);
  int paid = 0;
  m->rewardedSuccess = Counter(paid);
  m->CallPrimary_Secondary_RewardeVideo();
  EXPECT_EQ(Records("secondary", "show", "rewarded_main").size(), 1u);
  RunFor(3);
  EXPECT_EQ(paid, GetParam().expectedPays) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(States, SecondaryCompletion,
                         ::testing::Values(Completion{"completion=completed reports=1", 1},
                                           Completion{"completion=completed reports=2", 1},
                                           Completion{"completion=skipped reports=1", 0},
                                           Completion{"completion=unknown reports=2", 0}));

class WatchVideo : public AdsTest {
 protected:
  WatchVideoHelper* MakeHelper(bool testMode = false) {
    GameObject* go = engine.CreateObject("WatchVideo");
    // Inactive while its fields are filled, so nothing in the helper runs before the test mode and
    // the pay call are set.
    go->SetActive(false);
    button = go->AddComponent<Button>();
    auto* h = go->AddComponent<WatchVideoHelper>();
    h->useToastTestMode = testMode;
    BoundCall pay;
    pay.target = go;
    pay.component = "WatchVideoHelper";
    // The call is bound by name, so this text must match the helper's method exactly as spelled
    // there.
    pay.method = "TetsSuccess";
    h->onRewardedSuccess.onActionComplete.calls.push_back(pay);
    go->SetActive(true);
    return h;
  }
  Button* button = nullptr;
};

TEST_F(WatchVideo, ProbesOnScheduleAndGivesUpWithoutAnAd) {
  Behave("unit=* fill=0 latency=0.1");
  MakeManager(0, 0, 1);
  RunUntil(3);  // the manager's own loads are out
  const double t0 = Now();
  WatchVideoHelper* h = MakeHelper(true);
  const std::string ask = "RequestingPrimary and LoadSecondaryRewrdedVideo as Rewarded  ";
  // (seconds after the helper started, counter then, load requests so far)
  struct Probe {
    // Samples mostly come in pairs 0.2 s apart around an expected change: asks is 1 at 10.9 and 2
    // at 11.1. The row at 30 shows that nothing follows once the counter reaches 6.
    double at;
    int counter;
    int asks;
  } probes[] = {{0.9, 1, 0},  {1.1, 1, 1},  {2.1, 2, 1},  {3.9, 2, 1},  {4.1, 3, 1},
                {6.9, 3, 1},  {7.1, 4, 1},  {10.9, 4, 1}, {11.1, 4, 2}, {15.1, 5, 2},
                {19.9, 5, 2}, {20.1, 6, 2}, {30, 6, 2}};
  for (const Probe& p : probes) {
    RunUntil(t0 + p.at);
    EXPECT_EQ(h->counter, p.counter) << p.at;
    EXPECT_EQ(ToastCount(ask), p.asks) << p.at;
    EXPECT_FALSE(button->interactable) << p.at;
  }
  auto loads = Records("secondary", "load", "rewarded_main");
  std::vector<double> after;
  for (auto& r : loads)
    if (r.time > t0) after.push_back(r.time - t0);
  // Three loads go with only two toasts, because the first look asks once but loads twice.
  ASSERT_EQ(after.size(), 3u);  // twice in the first look's frame, once at the fourth look
  EXPECT_NEAR(after[0], 1, 0.05);
  EXPECT_NEAR(after[1], 1, 0.05);
  EXPECT_NEAR(after[2], 11, 0.05);
}

TEST_F(WatchVideo, APressPaysFiveHundredCoinsAndTenPlatinumOnce) {
  engine.CreateObject("Wallet")->AddComponent<PlayerWallet>();
  MakeManager(0, 0, 2, 0.5f, 0.5f, 0.5f);
  WatchVideoHelper* h = MakeHelper();
  RunUntil(8);
  ASSERT_TRUE(button->interactable);
  ASSERT_TRUE(button->Press());
  EXPECT_TRUE(h->isStillDisplaying);
  RunFor(3);
  EXPECT_EQ(prefs->GetInt(keys::kTotalGolds), 500);
  EXPECT_EQ(prefs->GetInt(keys::kTotalPlatinum), 10);
  EXPECT_FALSE(h->isStillDisplaying);
  EXPECT_FALSE(MediatedAds_Multiple::instance->rewardedSuccess);
}

TEST_F(WatchVideo, ARewardForAHelperGoneWithItsSceneIsDropped) {
  engine.CreateObject("Wallet")->AddComponent<PlayerWallet>();
  MakeManager(0, 0, 1, 0.5f, 0.5f, 0.5f);
  WatchVideoHelper* h = MakeHelper();
  RunUntil(8);
  ASSERT_TRUE(button->Press());
  // Destroyed before any time runs after the press, so the reward falls due with no helper left to
  // receive it.
  engine.Destroy(h->gameObject());
  RunFor(3);
  EXPECT_EQ(prefs->GetInt(keys::kTotalGolds), 0);
}

}  // namespace
}  // namespace ish::test
