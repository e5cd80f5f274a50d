/*
 * Gives a test a manager that runs against simulated networks, plus helpers to drive time and read
 * back what happened. A test first adjusts the networks with Behave, then builds the manager with
 * MakeManager, runs frames with RunUntil or RunFor, and finally inspects the networks' ledger, the
 * toasts or the manager's own flags. Times are in unscaled engine seconds, so pausing the game
 * does not stall the helpers.
 */
#pragma once
// An engine with in-memory settings, the toast queue and both ad networks in the simulated
// mode, and a manager built in code with entry lists "ban-k", "int-k", "rew-k".
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/MediatedAds_Multiple.h"
#include "platform/ads/AdNetworks.h"
#include "platform/device/ToastSink.h"

namespace ish::test {

inline Dec_PrimaryBannerIds BannerEntry(const std::string& id, AdsPriceType price = AdsPriceType::None) {
  Dec_PrimaryBannerIds e;
  e.bannerId = id;
  e.adPriceType = price;
  return e;
}
inline Dec_PrimaryInterstialIds InterstitialEntry(const std::string& id, AdsPriceType price = AdsPriceType::None) {
  Dec_PrimaryInterstialIds e;
  e.interstialId = id;
  e.adPriceType = price;
  return e;
}
inline Dec_PrimaryRewardedIds RewardedEntry(const std::string& id, AdsPriceType price = AdsPriceType::None) {
  Dec_PrimaryRewardedIds e;
  e.rewardedId = id;
  e.adPriceType = price;
  return e;
}

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pointer is static and outlives a test; a manager left in it would make the next one take
    // itself for a duplicate and destroy itself.
    MediatedAds_Multiple::instance = nullptr;
    prefs = &engine.AddModule<Prefs>(std::filesystem::path{});
    toasts = &engine.AddModule<ToastSink>(&engine.log());
    nets = &engine.AddModule<ads::AdNetworks>(engine);
    // The "*" entry is the default for units without a line of their own; short times keep the
    // waits in tests small.
    ads::UnitBehaviour quick;
    quick.latency = 0.1;
    quick.showSeconds = 1;
    nets->settings().Set("*", quick);
  }

  // Apply returns an empty string on success. A failed ASSERT leaves only this helper, so the
  // calling test still runs on.
  void Behave(const std::string& line) { ASSERT_EQ(nets->settings().Apply(line), "") << line; }

  // The counts nb, ni and nr size the banner, interstitial and rewarded lists, and b, i and r are
  // their start delays. The object stays inactive until all fields are set, because activation can
  // already initialise networks or reject a duplicate. `configure` runs last before that, so it
  // can override anything set here.
  MediatedAds_Multiple* MakeManager(int nb, int ni, int nr, float b = 1, float i = 1, float r = 1,
                                    const std::function<void(MediatedAds_Multiple&)>& configure = {}) {
    GameObject* go = engine.CreateObject("AdManager");
    go->SetActive(false);
    auto* m = go->AddComponent<MediatedAds_Multiple>();
    m->secondaryAds.secondaryGameId = "5310427";
    m->secondaryAds.secondaryInterstitial_Id_Android = "interstitial_main";
    m->secondaryAds.secondaryRewarded_Id_Android = "rewarded_main";
    auto& p = m->primaryAds;
    p.bannerAds.initDelay = b;
    p.interStitialAds.initDelay = i;
    p.rewardedVideoAds.initDelay = r;
    // The spaces around the id are deliberate: tests look for "ban-0" in the ledger, so the id has
    // to be trimmed on its way to the network.
    for (int k = 0; k < nb; ++k) p.bannerAds.bannerIds.push_back(BannerEntry(" ban-" + std::to_string(k) + " ", AdsPriceType::High));
    for (int k = 0; k < ni; ++k) p.interStitialAds.interstitialIds.push_back(InterstitialEntry("int-" + std::to_string(k), AdsPriceType::Medium));
    for (int k = 0; k < nr; ++k) p.rewardedVideoAds.rewardedIds.push_back(RewardedEntry("rew-" + std::to_string(k), AdsPriceType::AllPrices));
    if (configure) configure(*m);
    go->SetActive(true);
    return m;
  }

  double Now() const { return engine.time().unscaledTime; }
  // Frames until real time has reached t.
  void RunUntil(double t) {
    while (engine.time().unscaledTime < t - 1e-9) engine.Frame();
  }
  void RunFor(double s) { RunUntil(Now() + s); }

  // An empty unit matches records of all units, which is how tests count a whole kind of event.
  std::vector<ads::AdRecord> Records(const std::string& network, const std::string& what, const std::string& unit = {}) const {
    std::vector<ads::AdRecord> out;
    for (auto& r : nets->ledger().Find(what, unit))
      if (r.network == network) out.push_back(r);
    return out;
  }
  // Without a match the result is -1, which lies outside the tolerance of the expected times, so a
  // missing event fails an EXPECT_NEAR.
  double FirstAt(const std::string& network, const std::string& what, const std::string& unit = {}) const {
    auto r = Records(network, what, unit);
    return r.empty() ? -1 : r.front().time;
  }
  int ToastCount(const std::string& text) const {
    auto all = toasts->All();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const Toast& t) { return t.text == text; }));
  }
  bool HasLongToast(const std::string& text) const {
    for (auto& t : toasts->All())
      if (t.text == text && t.isLong) return true;
    return false;
  }

  // The engine owns the modules that the pointers below refer to. They are null until SetUp has
  // run, so a derived fixture must call AdsTest::SetUp before using them.
  Engine engine{EngineConfig{.echoLog = false}};
  Prefs* prefs = nullptr;
  ToastSink* toasts = nullptr;
  ads::AdNetworks* nets = nullptr;
};

}  // namespace ish::test
