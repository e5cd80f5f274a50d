// The networks on real threads (what the ThreadSanitizer run exercises): events cross from
// the networks' threads to the main thread while the game polls and pays.
#include <gtest/gtest.h>

#include "AdsFixture.h"

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/MediatedAds_Multiple.h"
#include "platform/ads/AdNetworks.h"
#include "platform/device/ToastSink.h"

namespace ish::test {
namespace {

TEST(AdsOnRealThreads, RewardsFromBothNetworksPayOncePerVideo) {
  MediatedAds_Multiple::instance = nullptr;
  Engine engine{EngineConfig{.echoLog = false}};
  engine.AddModule<Prefs>(std::filesystem::path{});
  engine.AddModule<ToastSink>();
  auto& nets = engine.AddModule<ads::AdNetworks>(engine, ads::DeliveryMode::RealThread);
  ads::UnitBehaviour now;
  now.latency = 0;
  now.showSeconds = 0;
  now.completionReports = 2;
  nets.settings().Set("*", now);

  GameObject* go = engine.CreateObject("AdManager");
  go->SetActive(false);
  auto* m = go->AddComponent<MediatedAds_Multiple>();
  m->useToastTestMode = true;
  m->secondaryAds.secondaryGameId = "5310427";
  m->secondaryAds.secondaryRewarded_Id_Android = "rewarded_main";
  m->secondaryAds.secondaryInterstitial_Id_Android = "interstitial_main";
  m->primaryAds.bannerAds.initDelay = m->primaryAds.interStitialAds.initDelay = m->primaryAds.rewardedVideoAds.initDelay = 0.2f;
  m->primaryAds.rewardedVideoAds.rewardedIds.push_back(RewardedEntry("rew-0"));
  m->primaryAds.rewardedVideoAds.rewardedIds.push_back(RewardedEntry("rew-1"));
  m->primaryAds.interStitialAds.interstitialIds.push_back(InterstitialEntry("int-0"));
  go->SetActive(true);

  auto frames = [&](int n) {
    for (int k = 0; k < n; ++k) {
      engine.Frame();
      nets.Drain();  // what the networks raised is queued before the next frame
    }
  };
  frames(300);
  ASSERT_TRUE(m->isPrimary_Secondary_RewardedVideoAvailable());
  ASSERT_TRUE(m->secondaryAds.secondaryRewardedLoaded);

  int paid = 0;
  m->rewardedSuccess = RewardCallback{[&] { ++paid; }, "counter"};
  m->CallPrimary_Secondary_RewardeVideo();  // primary
  m->CallPrimary_Secondary_Interstitial();
  frames(10);
  EXPECT_EQ(paid, 1);

  m->rewardedSuccess = RewardCallback{[&] { ++paid; }, "counter"};
  m->CallSecondary_Primary_RewardeVideo();  // secondary, reporting its completion twice
  frames(10);
  EXPECT_EQ(paid, 2);
}

}  // namespace
}  // namespace ish::test
