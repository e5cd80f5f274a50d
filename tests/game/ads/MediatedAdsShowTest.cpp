/*
 * Checks what the manager's show calls do once start-up has filled its lists: which entry is
 * chosen, how many frames the walk over the entries takes, and when the secondary network steps
 * in. Tests let the start-up timeline pass, call the manager, then step a few frames and compare
 * the ledger with the flags in each entry's callback handler. Several checks come straight after
 * the call, without a frame between, because the point is that the work is done inside it.
 */
#include "AdsFixture.h"

namespace ish::test {
namespace {

// With delays of 0.5 s the three entries are requested at about 2, 2.5 and 3 s, so by 5 s int-2
// has its ad. The call itself looks at int-0, the first frame at int-1 and the second at int-2,
// hence no show after one step and one after two.
TEST_F(AdsTest, InterstitialWalkPassesUnloadedEntriesOneFrameEach) {
  Behave("unit=int-0 fill=0");
  Behave("unit=int-1 fill=0");
  MediatedAds_Multiple* m = MakeManager(0, 3, 0, 0.5f, 0.5f, 0.5f);
  RunUntil(5);
  ASSERT_TRUE(m->primaryAds.interStitialAds.interstitialIds[2].interstialCallBacksHandler.isInterstitialLoaded);
  m->CallPrimary_Secondary_Interstitial();
  EXPECT_EQ(Records("primary", "interstitial.show").size(), 0u);
  engine.Step(1);
  EXPECT_EQ(Records("primary", "interstitial.show").size(), 0u);
  engine.Step(1);
  EXPECT_EQ(Records("primary", "interstitial.show", "int-2").size(), 1u);
  // The loaded flag drops as soon as the show is requested, while the opened flag follows from a
  // callback, which is given two more frames.
  EXPECT_FALSE(m->primaryAds.interStitialAds.interstitialIds[2].interstialCallBacksHandler.isInterstitialLoaded);
  EXPECT_EQ(Records("secondary", "show").size(), 0u);
  engine.Step(2);
  EXPECT_TRUE(m->primaryAds.interStitialAds.interstitialIds[2].interstialCallBacksHandler.isInterstitialOpened);
}

// A loaded first entry needs no frame at all, so a time scale of zero cannot hold the show back.
TEST_F(AdsTest, InterstitialOfTheFirstEntryShowsWithinTheCallEvenWhilePaused) {
  MediatedAds_Multiple* m = MakeManager(0, 3, 0, 0.5f, 0.5f, 0.5f);
  RunUntil(5);
  engine.time().timeScale = 0;
  m->CallPrimary_Secondary_Interstitial();
  EXPECT_EQ(Records("primary", "interstitial.show", "int-0").size(), 1u);
  // The others keep their ads for the next calls.
  EXPECT_TRUE(m->primaryAds.interStitialAds.interstitialIds[1].interstialCallBacksHandler.isInterstitialLoaded);
  EXPECT_TRUE(m->primaryAds.interStitialAds.interstitialIds[2].interstialCallBacksHandler.isInterstitialLoaded);
  // Loading goes on in real time while the game is paused: the shown entry is asked again.
  RunFor(3);
  // Two requests: the one from start-up and the one that replaces the ad just shown.
  EXPECT_EQ(Records("primary", "interstitial.load", "int-0").size(), 2u);
}

// The default delays put the secondary interstitial request at 1 s, and with 0.1 s latency it is
// there well before 3 s.
TEST_F(AdsTest, WithoutPrimaryEntriesInterstitialsFallBackToTheSecondaryNetwork) {
  MediatedAds_Multiple* m = MakeManager(0, 0, 0);
  RunUntil(3);
  ASSERT_TRUE(m->secondaryAds.secondaryInterstialLoaded);
  m->CallPrimary_Secondary_Interstitial();
  EXPECT_EQ(Records("secondary", "show", "interstitial_main").size(), 1u);
  EXPECT_FALSE(m->secondaryAds.secondaryInterstialLoaded);
  EXPECT_EQ(Records("secondary", "load", "interstitial_main").size(), 2u);  // the next one at once
  // No frame has run since the last show, so the replacement's latency cannot have passed.
  m->CallPrimary_Secondary_Interstitial();  // the next one has not arrived: nothing shown
  EXPECT_EQ(Records("secondary", "show", "interstitial_main").size(), 1u);
}

// ban-0 never fills, so the walk gives it 1.5 s and then loads ban-1. Top is set on ban-1 alone,
// which shows that the position comes from the entry that ends up visible.
TEST_F(AdsTest, BannerWalkMovesOnFromAFailedEntryAndHidesWhenDisabled) {
  Behave("unit=ban-0 fill=0");
  MediatedAds_Multiple* m = MakeManager(2, 0, 0, 0.5f, 0.5f, 0.5f, [](MediatedAds_Multiple& a) {
    a.primaryAds.bannerAds.bannerIds[1].adPosition = ads::BannerPosition::Top;
  });
  RunUntil(3);
  const double called = Now();
  m->CallPrimaryBanner();
  RunFor(4);
  EXPECT_NEAR(FirstAt("primary", "banner.load", "ban-0"), called, 0.02);  // loaded within the call
  EXPECT_NEAR(FirstAt("primary", "banner.load", "ban-1"), called + 1.5, 0.04);
  auto shown = nets->primary().VisibleBanners();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->unitId(), "ban-1");
  EXPECT_EQ(shown[0]->position(), ads::BannerPosition::Top);
  const auto& h = m->primaryAds.bannerAds.bannerIds[1].bannerCallBacksHandler;
  EXPECT_FALSE(h.isBannerLoaded);  // consumed by the walk
  EXPECT_TRUE(h.isBannerOpened);

  // Disabling hides the banner and clears the opened flag at once; no frame is run before the
  // checks.
  m->SetEnabled(false);
  EXPECT_TRUE(nets->primary().VisibleBanners().empty());
  EXPECT_FALSE(h.isBannerOpened);
  // A later call loads the existing views again; no new view is made.
  size_t made = Records("primary", "banner.make").size();
  // The component has not been enabled again by the test, and the call still brings a banner up.
  m->CallPrimaryBanner();
  RunFor(4);
  EXPECT_EQ(Records("primary", "banner.make").size(), made);
  EXPECT_EQ(nets->primary().VisibleBanners().size(), 1u);
}

// The call must not be lost or doubled: once the view exists, exactly one load goes out for it.
TEST_F(AdsTest, BannerCalledBeforeTheViewsExistWaitsForThem) {
  MediatedAds_Multiple* m = MakeManager(1, 0, 0, 0.5f, 0.5f, 0.5f, [](MediatedAds_Multiple& a) {
    a.primaryInitOn = InitializeAdSOn::Created;
  });
  m->CallPrimaryBanner();  // same frame as the initialisation: no view yet
  RunFor(4);
  EXPECT_EQ(Records("primary", "banner.load", "ban-0").size(), 1u);
  EXPECT_EQ(nets->primary().VisibleBanners().size(), 1u);
}

}  // namespace
}  // namespace ish::test
