/*
 * Checks when the manager contacts the two networks: the spacing of its start-up requests, starts
 * without a connection, start choices of None, duplicate managers and the stored consent flag.
 * Most tests build a manager, let time pass and compare the ledger's times or counts with what the
 * configuration implies. Where the start is held back, a mediated call is what triggers
 * initialisation, and that happens within the call.
 */
#include "AdsFixture.h"
#include "game/gameplay/StoredProgress.h"

namespace ish::test {
namespace {

// One start-up set-up: the lengths of the banner, interstitial and rewarded lists, then the delay
// in seconds used for each list in the same order.
struct Timeline {
  int nb, ni, nr;
  float b, i, r;
};

class MediatedAdsTimeline : public AdsTest, public ::testing::WithParamInterface<Timeline> {};

// With nothing filling, every request of the start-up goes out at its place in the timeline.
TEST_P(MediatedAdsTimeline, RequestsFollowTheInitialisationTimeline) {
  const Timeline c = GetParam();
  // No ad ever arrives, so shows and reloads cannot add requests to the timeline under test.
  Behave("unit=* fill=0 latency=0.1");
  MakeManager(c.nb, c.ni, c.nr, c.b, c.i, c.r);
  // Start-up begins with one second, then each list takes one delay more than it has entries, so
  // an empty list still costs one delay. For {2, 3, 2, 1, 0.5, 2}, T1 is 1 + 3 * 1 = 4 and T2 is 4
  // + 4 * 0.5 = 6. Banners are made at 2 and 3 s, interstitials requested at 4.5, 5 and 5.5 s, and
  // rewarded videos at 8 and 10 s.
  const double T1 = 1 + (c.nb + 1) * c.b, T2 = T1 + (c.ni + 1) * c.i;
  // One delay past the last list plus a spare second, 13 s in the example above, so a surplus
  // request would be seen by the counts below.
  RunUntil(T2 + (c.nr + 1) * c.r + 1);
  const double tol = 0.12;  // a frame or so per real-time wait
  EXPECT_NEAR(FirstAt("secondary", "init"), 0, tol);
  EXPECT_NEAR(FirstAt("primary", "init"), 0, tol);
  EXPECT_NEAR(FirstAt("secondary", "load", "interstitial_main"), 1, tol);
  EXPECT_NEAR(FirstAt("secondary", "load", "rewarded_main"), 2, tol);
  for (int k = 1; k <= c.nb; ++k)
    EXPECT_NEAR(FirstAt("primary", "banner.make", "ban-" + std::to_string(k - 1)), 1 + k * c.b, tol) << k;
  for (int k = 1; k <= c.ni; ++k)
    EXPECT_NEAR(FirstAt("primary", "interstitial.load", "int-" + std::to_string(k - 1)), T1 + k * c.i, tol) << k;
  for (int k = 1; k <= c.nr; ++k)
    EXPECT_NEAR(FirstAt("primary", "rewarded.load", "rew-" + std::to_string(k - 1)), T2 + k * c.r, tol) << k;
  // Banners are made, never loaded, by the start-up; one request per entry.
  EXPECT_EQ(Records("primary", "banner.load").size(), 0u);
  // Equal counts also show that an unfilled request is not repeated during this run.
  EXPECT_EQ(Records("primary", "interstitial.load").size(), static_cast<size_t>(c.ni));
  EXPECT_EQ(Records("primary", "rewarded.load").size(), static_cast<size_t>(c.nr));
}

// The second and third sets contain empty lists, which checks that a list without entries still
// shifts the ones after it.
INSTANTIATE_TEST_SUITE_P(Lists, MediatedAdsTimeline,
                         ::testing::Values(Timeline{2, 3, 2, 1, 0.5f, 2}, Timeline{0, 1, 0, 0.5f, 1, 1},
                                           Timeline{3, 0, 1, 0.75f, 1.5f, 0.5f}));

TEST_F(AdsTest, OfflineStartDisablesTheManagerAndTheFirstCallInitialisesBoth) {
  // The connection has to be cut before the manager is made, since the toast and the disabling
  // happen during activation, before a frame runs.
  nets->SetReachable(false);
  MediatedAds_Multiple* m = MakeManager(0, 1, 0);
  EXPECT_TRUE(HasLongToast("Loading Game with less coverage "));
  EXPECT_FALSE(m->enabled());
  RunFor(5);
  EXPECT_TRUE(nets->ledger().All().empty());
  m->CallPrimary_Secondary_Interstitial();  // still offline: nothing
  EXPECT_TRUE(nets->ledger().All().empty());

  nets->SetReachable(true);
  // This call initialises both networks at once but is not remembered as a wish to show. The entry
  // is requested about 3 s later (1 + 1 + 1), so its ad is there after 5 s, yet nothing appears
  // until another call.
  m->CallPrimary_Secondary_Interstitial();
  EXPECT_EQ(Records("primary", "init").size(), 1u);
  EXPECT_EQ(Records("secondary", "init").size(), 1u);
  EXPECT_TRUE(m->isPrimaryInitialized);
  RunFor(5);
  EXPECT_EQ(Records("primary", "interstitial.show").size(), 0u);
  EXPECT_EQ(Records("secondary", "show").size(), 0u);
  m->CallPrimary_Secondary_Interstitial();  // now the primary entry has its ad
  EXPECT_EQ(Records("primary", "interstitial.show", "int-0").size(), 1u);
}

// The pair holds the primary choice first, then the secondary. The case with None and Created
// shows that one None holds back the other network too.
class InitChoicesNone : public AdsTest,
                        public ::testing::WithParamInterface<std::pair<InitializeAdSOn, InitializeAdSOn>> {};

// Either choice None: neither network starts with the manager; the first mediated call
// initialises both.
TEST_P(InitChoicesNone, NothingIsInitialisedUntilTheFirstMediatedCall) {
  // Plain copies: clang 14 cannot capture structured bindings in a lambda.
  const InitializeAdSOn primary = GetParam().first, secondary = GetParam().second;
  MediatedAds_Multiple* m = MakeManager(0, 0, 0, 1, 1, 1, [&](MediatedAds_Multiple& a) {
    a.primaryInitOn = primary;
    a.secondaryInitOn = secondary;
  });
  RunFor(3);
  EXPECT_TRUE(Records("primary", "init").empty());
  EXPECT_TRUE(Records("secondary", "init").empty());
  m->CallSecondary_Primary_RewardeVideo();
  EXPECT_EQ(Records("primary", "init").size(), 1u);
  EXPECT_EQ(Records("secondary", "init").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Choices, InitChoicesNone,
                         ::testing::Values(std::pair{InitializeAdSOn::None, InitializeAdSOn::None},
                                           std::pair{InitializeAdSOn::None, InitializeAdSOn::Created}));

// Delays of 1 and 7 tell the two managers apart, so the last check shows that the first one's
// settings were not overwritten.
TEST_F(AdsTest, ASecondManagerDestroysItselfAndTheFirstKeepsItsSettings) {
  auto persist = [](MediatedAds_Multiple& m) {
    m.persistAcrossScenes = true;
    m.useToastTestMode = true;
  };
  MediatedAds_Multiple* first = MakeManager(1, 1, 1, 1, 1, 1, persist);
  MediatedAds_Multiple* second = MakeManager(0, 0, 0, 7, 7, 7, persist);
  // The Ref is taken while the second manager still exists and turns false once it is destroyed.
  // The raw pointer must not be used after the step.
  Ref<MediatedAds_Multiple> secondRef(second);
  EXPECT_EQ(ToastCount("Instance Destoryed on Start of ads"), 1);
  engine.Step(1);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(MediatedAds_Multiple::instance.get(), first);
  EXPECT_FLOAT_EQ(MediatedAds_Multiple::instance->primaryAds.bannerAds.initDelay, 1);
}

// The first round starts with the stored flag at 0: one entry is sent and the flag becomes 1. The
// second starts with 1, and nothing more is sent.
TEST_F(AdsTest, ConsentIsSentOncePerInstall) {
  for (int stored : {0, 1}) {
    nets->ledger().Clear();
    MediatedAds_Multiple::instance = nullptr;
    prefs->SetInt(keys::kAdsAccept, stored);
    // Both rounds use the same network object, so the test compares against a fresh count rather
    // than a fixed number.
    size_t before = nets->secondary().metaData().size();
    MediatedAds_Multiple* m = MakeManager(0, 0, 0, 1, 1, 1, [](MediatedAds_Multiple& a) { a.AcceptGDPR_CCPA_Secondary = true; });
    auto meta = nets->secondary().metaData();
    EXPECT_EQ(prefs->GetInt(keys::kAdsAccept), 1);
    if (stored == 0) {
      ASSERT_EQ(meta.size(), before + 1);
      EXPECT_EQ(meta.back().category, "privacy");
      EXPECT_EQ(meta.back().entries.at("consent"), "false");
    } else {
      EXPECT_EQ(meta.size(), before);
    }
    // The manager has to be gone before the next round builds its own; the step lets the
    // destruction take effect.
    engine.Destroy(m->gameObject());
    engine.Step(1);
  }
}

}  // namespace
}  // namespace ish::test
