// The player's hand on full-screen ads: the close button, a video's skip and the back key,
// through the shipped manager, with the closed callbacks its handlers expect.
#include "AdsFixture.h"
#include "platform/ads/FullScreenAds.h"

namespace ish::test {
namespace {

RewardCallback Counter(int& paid) {
  return RewardCallback{[&paid] { ++paid; }, "counter"};
}

class CloseButton : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    Behave("unit=* latency=0.1 show=4");
  }
  std::vector<ads::FullScreenAd> Up() { return ads::FullScreenAdsNow(*nets); }
  size_t Closed(const std::string& network) {
    return Records(network, network == "primary" ? "rewarded.closed" : "show.complete").size() +
           Records(network, "interstitial.closed").size();
  }
};

// A video skipped once skip shows closes at once and pays nothing, and its timed end never
// comes after; one watched to the end pays once. Both networks.
struct VideoCase {
  const char* name;
  int primaryEntries;  // 0: the manager falls back to the secondary network
  const char* network;
  bool skip;
  int pays;
};

class VideoEnd : public CloseButton, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(VideoEnd, SkipPaysNothingAndWatchingPaysOnce) {
  const VideoCase& c = GetParam();
  MediatedAds_Multiple* m = MakeManager(0, 0, c.primaryEntries, 0.5f, 0.5f, 0.5f);
  RunUntil(4);
  ASSERT_TRUE(m->isPrimary_Secondary_RewardedVideoAvailable());
  int paid = 0;
  m->rewardedSuccess = Counter(paid);
  m->CallPrimary_Secondary_RewardeVideo();
  RunFor(0.5);
  ASSERT_EQ(Up().size(), 1u);
  EXPECT_EQ(Up()[0].network, c.network);
  EXPECT_EQ(Up()[0].kind, ads::FullScreenShow::Kind::Rewarded);
  // Skip is not offered in the first half.
  EXPECT_FALSE(Up()[0].buttonShown());
  EXPECT_NE(ads::CloseTopFullScreenAd(*nets), "");
  RunFor(1.6);  // 2.1 s of 4: skip shows
  ASSERT_TRUE(Up()[0].buttonShown());
  if (c.skip) {
    EXPECT_EQ(ads::CloseTopFullScreenAd(*nets), "");
    RunFor(0.1);
    EXPECT_TRUE(Up().empty());
    EXPECT_EQ(paid, 0);
  }
  RunFor(4);  // past the show time
  EXPECT_TRUE(Up().empty());
  EXPECT_EQ(paid, c.pays);
  EXPECT_EQ(Closed(c.network), 1u) << "one closed callback";
  if (c.primaryEntries > 0) {
    EXPECT_FALSE(m->primaryAds.rewardedVideoAds.rewardedIds[0].rewardedCallBacksHandler.isRewardedAdOpened);
    EXPECT_EQ(Records("primary", "rewarded.skip").size(), c.skip ? 1u : 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Networks, VideoEnd,
                         ::testing::Values(VideoCase{"PrimarySkipped", 1, "primary", true, 0},
                                           VideoCase{"PrimaryWatched", 1, "primary", false, 1},
                                           VideoCase{"SecondarySkipped", 0, "secondary", true, 0},
                                           VideoCase{"SecondaryWatched", 0, "secondary", false, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(CloseButton, InterstitialClosesOnItsButtonOnceItShowsAndOnlyOnce) {
  MediatedAds_Multiple* m = MakeManager(0, 1, 0, 0.5f, 0.5f, 0.5f);
  RunUntil(4);
  m->CallPrimary_Secondary_Interstitial();
  RunFor(0.5);
  const auto& h = m->primaryAds.interStitialAds.interstitialIds[0].interstialCallBacksHandler;
  ASSERT_TRUE(h.isInterstitialOpened);
  ASSERT_EQ(Up().size(), 1u);
  EXPECT_EQ(Up()[0].kind, ads::FullScreenShow::Kind::Interstitial);
  EXPECT_EQ(ads::CloseTopFullScreenAd(*nets), "the close button shows in 2 s");
  RunFor(2.5);
  EXPECT_TRUE(h.isInterstitialOpened) << "refused press changed nothing";
  ads::FullScreenAd closed;
  EXPECT_EQ(ads::CloseTopFullScreenAd(*nets, &closed), "");
  EXPECT_EQ(closed.unit, "int-0");
  RunFor(0.1);
  EXPECT_FALSE(h.isInterstitialOpened);
  EXPECT_TRUE(Up().empty());
  EXPECT_EQ(ads::CloseTopFullScreenAd(*nets), "no full-screen ad is on screen");
  RunFor(4);
  EXPECT_EQ(Records("primary", "interstitial.closed").size(), 1u);
}

TEST_F(CloseButton, SecondaryInterstitialClosedReportsSkippedOnce) {
  MediatedAds_Multiple* m = MakeManager(0, 0, 0);
  RunUntil(3);
  ASSERT_TRUE(m->secondaryAds.secondaryInterstialLoaded);
  m->CallPrimary_Secondary_Interstitial();
  RunFor(3);
  ASSERT_EQ(Up().size(), 1u);
  EXPECT_EQ(Up()[0].network, "secondary");
  EXPECT_EQ(ads::CloseTopFullScreenAd(*nets), "");
  RunFor(5);
  EXPECT_TRUE(Up().empty());
  EXPECT_EQ(Records("secondary", "show.complete").size(), 1u);
}

// Android's back key belongs to a full-screen ad while it is up: it does nothing before the
// close button shows and closes the ad after; without an ad it is the game's.
TEST_F(CloseButton, BackIsTheAdsAndClosesItOnlyOnceItsButtonShows) {
  MediatedAds_Multiple* m = MakeManager(0, 1, 0, 0.5f, 0.5f, 0.5f);
  RunUntil(4);
  EXPECT_FALSE(ads::BackOnFullScreenAd(*nets));
  m->CallPrimary_Secondary_Interstitial();
  RunFor(0.5);
  EXPECT_TRUE(ads::BackOnFullScreenAd(*nets));
  RunFor(0.1);
  EXPECT_EQ(Up().size(), 1u) << "too early: back did nothing";
  RunFor(2.5);
  EXPECT_TRUE(ads::BackOnFullScreenAd(*nets));
  RunFor(0.1);
  EXPECT_TRUE(Up().empty());
  EXPECT_FALSE(ads::BackOnFullScreenAd(*nets));
}

}  // namespace
}  // namespace ish::test
