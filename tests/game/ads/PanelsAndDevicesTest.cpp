/*
 * Covers the ad code around the mediated manager: the native ad panel, device and toast helpers,
 * the component that uses the primary network alone, and the manager template in the data folder.
 * The panel and primary-only fixtures build their component on an inactive object and activate it
 * when its fields are set. After that the tests step frames and read UI fields, log lines, toasts
 * or the ledger. Frame counts matter in the panel tests, because an ad arrives in one frame and is
 * laid out in a later one.
 */
#include "AdsFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdUtility.h"
#include "game/ads/PrimaryAdsMultiple.h"
#include "game/ads/PrimaryNativeAds.h"
#include "game/ads/ToastHelper.h"

namespace ish::test {
namespace {

class NativePanel : public AdsTest {
 protected:
  // The panel object is a child of the root that carries the component, so a test can switch off
  // the whole thing through `root` while the component itself controls only the panel.
  PrimaryNativeAds* Make() {
    MakeManager(0, 0, 0);
    root = engine.CreateObject("NativeRoot");
    root->SetActive(false);
    auto* n = root->AddComponent<PrimaryNativeAds>();
    n->idNative = "native-0";
    GameObject* panel = engine.CreateObject("Panel", root);
    n->adNativePanel = panel;
    n->adIcon = engine.CreateObject("Icon", panel)->AddComponent<Image>();
    n->adChoices = engine.CreateObject("Choices", panel)->AddComponent<Image>();
    n->adHeadline = engine.CreateObject("Headline", panel)->AddComponent<Text>();
    n->adCallToAction = engine.CreateObject("Cta", panel)->AddComponent<Text>();
    n->adAdvertiser = engine.CreateObject("Advertiser", panel)->AddComponent<Text>();
    root->SetActive(true);
    return n;
  }
  // Frames until the network has raised the ad (at the end of a frame).
  void UntilArrived() {
    // Counting from the present number waits for a new arrival even if an earlier ad is on record.
    // The loop has no time limit, so call it only when a request is out, or about to go out, that
    // will be filled.
    size_t before = Records("primary", "native.loaded").size();
    while (Records("primary", "native.loaded").size() == before) engine.Frame();
  }
  GameObject* root = nullptr;
};

// Before the ad the panel is hidden and its texts are empty. The arrival alone changes neither;
// the next frame fills the fields, shows the panel and registers the five views with the ad, icon
// first and advertiser last.
TEST_F(NativePanel, TheAdIsLaidOutOnTheMainThreadInTheNextFrame) {
  PrimaryNativeAds* n = Make();
  EXPECT_FALSE(n->adNativePanel->activeSelf());
  UntilArrived();
  EXPECT_EQ(n->adHeadline->text, "");  // the event only records the ad
  engine.Step(1);
  ASSERT_TRUE(n->adNative);
  EXPECT_TRUE(n->adNativePanel->activeSelf());
  EXPECT_EQ(n->adHeadline->text, n->adNative->GetHeadlineText());
  EXPECT_EQ(n->adCallToAction->text, "Install");
  EXPECT_EQ(n->adIcon->texture, n->adNative->GetIconTexture());
  auto views = n->adNative->views();
  ASSERT_EQ(views.size(), 5u);
  EXPECT_EQ(views[0].first, "icon");
  EXPECT_EQ(views[0].second.get(), n->adIcon->gameObject());
  EXPECT_EQ(views[4].first, "advertiser");

  // Destroying the ad puts placeholder text back and clears the icon, but leaves the panel
  // showing.
  n->DestroyNativeAd();
  EXPECT_EQ(n->adHeadline->text, "Headline");
  EXPECT_EQ(n->adIcon->texture, "");
  EXPECT_TRUE(n->adNativePanel->activeSelf());
}

// The first step is needed so that the request is sent before the root goes inactive. The ad then
// arrives with nobody to lay it out, stays pending through three frames, and appears in the first
// frame after reactivation.
TEST_F(NativePanel, AnAdArrivingWhileInactiveIsLaidOutOnceActiveAgain) {
  PrimaryNativeAds* n = Make();
  engine.Step(1);  // first run: the request goes out
  root->SetActive(false);
  UntilArrived();
  engine.Step(3);
  EXPECT_EQ(n->adHeadline->text, "");
  root->SetActive(true);
  engine.Step(1);
  EXPECT_NE(n->adHeadline->text, "");
  EXPECT_TRUE(n->adNativePanel->activeSelf());
}

// The level is the number right after the first dash, and 0 if there is none: "6.1.0-18-amd64"
// gives 18, although a second dash follows. Validity does not follow from the level: 18, 7 and 0
// pass while 27 is refused, and "Android OS 8.1.0" is refused with no level in it at all.
TEST(AdUtility, ApiLevelAndSdkChecksNeverFailOnShortDescriptions) {
  struct Case {
    const char* os;
    int level;
    bool valid;
  } cases[] = {
      {"Android OS 8.1.0 / API-27 (OPM1.171019.011)", 27, false},
      {"Android OS 10 / API-29 (QP1A)", 29, true},
      {"Linux 6.1.0-18-amd64 x86_64", 18, true},
      {"no dash here", 0, true},
      {"ends-", 0, true},
      {"x-7", 7, true},
      {"", 0, true},
      {"Android OS 8.1.0", 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AdUtility::ApiLevelOf(c.os), c.level) << c.os;
    EXPECT_EQ(AdUtility::IsValidSdkOf(c.os), c.valid) << c.os;
  }
  AdUtility& u = AdUtility::instance();
  EXPECT_EQ(&u, &AdUtility::instance());
  // These values come from the machine running the test, so only their presence can be checked.
  EXPECT_FALSE(u.GetDeviceName().empty());
  EXPECT_FALSE(u.GetDeviceModel().empty());
  EXPECT_GT(u.GetRamSizeSystem(), 0.0f);
}

TEST_F(AdsTest, ToastsAreLongOrShortAndReachabilityFollowsTheDevice) {
  ToastHelper::ShowToast("short one", false);
  ToastHelper::ShowToast("long one", true);
  auto all = toasts->All();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_FALSE(all[0].isLong);
  EXPECT_TRUE(all[1].isLong);
  // Off the phone a toast is also a line in the log.
  int logged = 0;
  // The comparison gives 0 or 1, so the sum counts the matching lines.
  for (auto& l : engine.log().Lines()) logged += l.text == "Toast: short one" || l.text == "Toast: long one";
  EXPECT_EQ(logged, 2);
  EXPECT_TRUE(AdUtility::instance().IsInternetAvailable());
  // The helper is a process-wide singleton, yet its answer changes with this test's own network
  // module and without a frame in between.
  nets->SetReachable(false);
  EXPECT_FALSE(AdUtility::instance().IsInternetAvailable());
}

class PrimaryOnly : public AdsTest {
 protected:
  PrimaryAdsMultiple* Make(InitializeAdSOn at) {
    // Cleared for the same reason as the manager's pointer in the fixture: it is static and may
    // still refer to a component from an earlier test.
    PrimaryAdsMultiple::instance = nullptr;
    GameObject* go = engine.CreateObject("PrimaryAds");
    go->SetActive(false);
    auto* p = go->AddComponent<PrimaryAdsMultiple>();
    p->primaryInitizeAt = at;
    p->useToastTestMode = true;
    p->primaryAds.interStitialAds.initDelay = 1;
    p->primaryAds.rewardedVideoAds.initDelay = 1;
    for (int k = 0; k < 3; ++k) p->primaryAds.interStitialAds.interstitialIds.push_back(InterstitialEntry("int-" + std::to_string(k)));
    p->primaryAds.rewardedVideoAds.rewardedIds.push_back(RewardedEntry("rew-0"));
    go->SetActive(true);
    return p;
  }
};

// Despite the choice of Created, three seconds pass without initialisation; the first show call
// brings it. No entry fills, so the walk spends about a second on each of the three and logs its
// result after about 3 s: not yet at 2.5 s, but by 3.2 s.
TEST_F(PrimaryOnly, CreatedInitialisesNothingAndTheWalkWaitsPerUnloadedEntry) {
  Behave("unit=* fill=0");
  PrimaryAdsMultiple* p = Make(InitializeAdSOn::Created);
  RunFor(3);
  EXPECT_TRUE(Records("primary", "init").empty());
  const double called = Now();
  p->CallPrimaryInterstitial();
  EXPECT_EQ(Records("primary", "init").size(), 1u);
  RunFor(2.5);
  bool found = false;
  for (auto& l : engine.log().Lines()) found = found || l.text == "interStitialAds loaded =:False";
  EXPECT_FALSE(found);  // three waits of a second each
  // The target is counted from the call, not from the frames already run, so rounding in RunFor
  // does not add up.
  RunUntil(called + 3.2);
  for (auto& l : engine.log().Lines()) found = found || l.text == "interStitialAds loaded =:False";
  EXPECT_TRUE(found);
}

// The manager exists here only to offer a reward callback that would count a payment. The video
// runs to its end and the reward toast appears exactly once, but the counter stays at 0, because
// this component does not pay through the manager.
TEST_F(PrimaryOnly, AWatchedVideoPaysNothing) {
  Behave("unit=rew-0 show=0.5");  // over before the walk's next run attaches once more
  PrimaryAdsMultiple* p = Make(InitializeAdSOn::FirstRun);
  int paid = 0;
  MakeManager(0, 0, 0)->rewardedSuccess = RewardCallback{[&] { ++paid; }, "counter"};
  RunUntil(10);
  // Without a loaded video the call below could show nothing, and an unpaid reward would then
  // prove nothing.
  ASSERT_TRUE(p->primaryAds.rewardedVideoAds.rewardedIds[0].rewardedCallBacksHandler.isRewardedAdLoaded);
  p->CallPrimaryRewardedVideo();
  RunFor(3);
  EXPECT_EQ(Records("primary", "rewarded.show").size(), 1u);
  EXPECT_EQ(ToastCount("Reward added successfully of Revide player  "), 1);
  EXPECT_EQ(paid, 0);
}

}  // namespace
}  // namespace ish::test

#include "engine/data/DataStore.h"

namespace ish::test {
namespace {

// The shipped manager: ids as settings, test modes off, and it survives scene loads.
TEST_F(AdsTest, TheShippedManagerTemplateLoads) {
  // Reads the data folder of the source tree, so an edit to the template that breaks these
  // expectations fails here.
  DataStore store(std::filesystem::path(ISH_SOURCE_DIR) / "data");
  std::string err;
  GameObject* t = store.Template(engine, "AdManager", err);
  ASSERT_TRUE(t) << err;
  auto* m = t->GetComponent<MediatedAds_Multiple>();
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->persistAcrossScenes);
  EXPECT_FALSE(m->useToastTestMode);
  EXPECT_FALSE(m->secondaryAds.useSecondaryAdsTestMode);
  // Neither choice is None, so both networks start with the manager instead of waiting for the
  // first mediated call.
  EXPECT_EQ(m->primaryInitOn, InitializeAdSOn::FirstRun);
  EXPECT_EQ(m->secondaryInitOn, InitializeAdSOn::Created);
  // Only presence is checked, so ids can be exchanged in the data without touching the test.
  EXPECT_FALSE(m->primaryAds.interStitialAds.interstitialIds.empty());
  EXPECT_FALSE(m->secondaryAds.secondaryGameId.empty());
}

}  // namespace
}  // namespace ish::test
