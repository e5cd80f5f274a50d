/*
 * Starts the primary network, subscribes the banner, interstitial and rewarded entries one format
 * after another, and answers button calls by walking the matching entry list in order. The
 * subscription runs give the entries their ad objects and attach handlers that keep the loaded
 * flags; the walks here read those flags to choose an entry, and clear the flag of the one they
 * settle on. The still-initialising flags in primaryAds put the formats in sequence and keep a
 * second run of the same format from starting. The walks are coroutines, so a call returns before
 * its result is known.
 */
#include "game/ads/PrimaryAdsMultiple.h"

#include "engine/core/Engine.h"
#include "game/ads/PrimarySubscriptions.h"
#include "game/ads/ToastHelper.h"
#include "platform/ads/AdNetworks.h"

namespace ish {

ISH_COMPONENT(PrimaryAdsMultiple)

using P = PrimaryAdsMultiple;

// LoadScene is overloaded, so each cast picks one signature; a bare &P::LoadScene would be
// ambiguous.
void P::Bind(TypeBuilder<P>& b) {
  b.Field("primaryInitizeAt", &P::primaryInitizeAt)
      .Field("persistAcrossScenes", &P::persistAcrossScenes)
      .Field("primaryAds", &P::primaryAds)
      .Field("useToastTestMode", &P::useToastTestMode)
      .Method("LoadBannerAdPrimary", &P::LoadBannerAdPrimary)
      .Method("HideBannerAdPrimary", &P::HideBannerAdPrimary)
      .Method("DestroyBannerAdPrimary", &P::DestroyBannerAdPrimary)
      .Method("CallPrimaryInterstitial", &P::CallPrimaryInterstitial)
      .Method("CallPrimaryRewardedVideo", &P::CallPrimaryRewardedVideo)
      .Method("LoadScene", static_cast<void (P::*)(const std::string&)>(&P::LoadScene))
      .Method("LoadScene", static_cast<void (P::*)(int)>(&P::LoadScene));
}

bool P::Reachable() { return ads::AdNetworks::Of(engine()).reachable(); }

void P::TestToast(const std::string& text, bool isLong) const {
  if (useToastTestMode) ToastHelper::ShowToast(text, isLong);
}

// The first component to wake claims `instance`. A later one removes its own game object only if
// persistAcrossScenes is set on it; otherwise it stays alive beside the first, and `instance`
// still names the first.
void P::Awake() {
  primaryAds.isPrimaryInitialized = false;
  if (!instance) {
    instance = this;
    if (persistAcrossScenes) engine().DontDestroyOnLoad(gameObject());
  } else if (instance.get() != this && persistAcrossScenes) {
    engine().Destroy(gameObject());
    TestToast("Instance Destoryed on Start");
  }
}

// Acts only for the Enabled setting; FirstRun is left to Start. When offline, nothing is started
// here, but the public load and call methods try InitializePrimary again once the network is
// reachable. The offline toast does not depend on useToastTestMode.
void P::OnEnable() {
  if (!Reachable()) ToastHelper::ShowToast("Internet not Available. Please Connect to Internet", true);
  else if (primaryInitizeAt == InitializeAdSOn::Enabled) InitializePrimary();
}

void P::Start() {
  if (!Reachable()) {
    ToastHelper::ShowToast("Internet not Available. Please Connect to Internet", true);
  } else if (primaryInitizeAt == InitializeAdSOn::FirstRun) {
    InitializePrimary();
    TestToast(std::string("Primary Init Called at :") + ToString(primaryInitizeAt));
  }
}

// isPrimaryInitialized records that the start was requested, not that the network finished it: the
// completion callback is empty. Returning early while offline leaves the flag false, so the next
// button call tries again.
void P::InitializePrimary() {
  if (!Reachable()) return;
  ads::AdNetworks::Of(engine()).primary().Initialize([] {});
  primaryAds.isPrimaryInitialized = true;
  SubsCribeAllClasses();
}

void P::SubsCribeAllClasses() { StartCoroutine(SubsCribeAllClassesDelay()); }

// Each WaitWhile relies on the run having raised its flag before StartCoroutine returns; raised
// later, the wait would fall through and the formats would overlap. With two unloaded banner
// entries and an initDelay of 1, the banner run takes 1 + 1 + 1 seconds, so interstitials begin
// about 4 seconds after this routine starts.
Routine P::SubsCribeAllClassesDelay() {
  co_await WaitForSecondsRealtime(1);
  RequestingBanner();
  co_await WaitWhile([this] { return primaryAds.isBannersStillInitilizing; });
  RequestingPrimaryInterstitial();
  co_await WaitWhile([this] { return primaryAds.isInterstitiaStillInitilizing; });
  RequestingPrimaryRewarded();
  co_await WaitForFixedUpdate();
}

void P::RequestingBanner() {
  // Passing false means that an opened banner gets no exemption: only a set isBannerLoaded makes
  // the run skip an entry.
  if (!primaryAds.isBannersStillInitilizing) StartCoroutine(subscriptions::SubscribeBanners(*this, false));
}
void P::RequestingPrimaryInterstitial() {
  if (!primaryAds.isInterstitiaStillInitilizing) StartCoroutine(subscriptions::SubscribeInterstitials(*this));
}
void P::RequestingPrimaryRewarded() {
  if (!primaryAds.isRewardedStillInitilizing) StartCoroutine(subscriptions::SubscribeRewarded(*this));
}

ads::AdRequest P::BUlidAdsRequest() { return {}; }

void P::LoadBannerAdPrimary() {
  if (!Reachable()) return;
  if (!primaryAds.isPrimaryInitialized) InitializePrimary();
  StartCoroutine(CheckingBannerLoaded());
}

// Asks one entry at a time to load and gives it initDelay real seconds to raise its flag. With a
// delay of 1, if entry 0 stays unloaded and entry 1 loads, the walk ends after about 2 seconds and
// entry 2 is never asked.
Routine P::CheckingBannerLoaded() {
  auto& ids = primaryAds.bannerAds;
  for (size_t i = 0; i < ids.bannerIds.size(); ++i) {
    // An entry that no subscription run has reached has no view yet; it gets no load request, but
    // the walk still waits its delay.
    if (!ids.bannerIds[i].bannerCallBacksHandler.isBannerLoaded && ids.bannerIds[i].bannerView) {
      auto& e = ids.bannerIds[i];
      e.bannerView->LoadAd(e.request ? *e.request : ads::AdRequest{});
    }
    co_await WaitForSecondsRealtime(ids.initDelay);
    // The list may have changed during the wait, so the index is checked and the handler fetched
    // again instead of keeping a reference across the suspension.
    if (i >= ids.bannerIds.size()) break;
    BannerCallBacksHandler& h = ids.bannerIds[i].bannerCallBacksHandler;
    if (h.isBannerLoaded) {
      // Spends the flag, so a later subscription run builds a new view for this entry instead of
      // skipping it as loaded.
      h.isBannerLoaded = false;
      engine().log().Info("{}Banner loaded as :{}", i, ToString(ids.bannerIds[i].adPriceType));
      engine().log().Info("Banner loaded =:{}", BoolText(true));
      co_return;
    }
    engine().log().Info("{} Banner ad checking next :{}", i, BoolText(h.isBannerLoaded));
  }
  engine().log().Info("Banner loaded =:{}", BoolText(false));
}

void P::HideBannerAdPrimary() {
  for (auto& e : primaryAds.bannerAds.bannerIds) {
    if (e.bannerView && e.bannerCallBacksHandler.isBannerLoaded) {
      e.bannerView->Hide();
      return;
    }
  }
}

void P::DestroyBannerAdPrimary() {
  auto& list = primaryAds.bannerAds.bannerIds;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].bannerView && list[i].bannerCallBacksHandler.isBannerLoaded) {
      list[i].bannerView->Destroy();
      TestToast("Banner ad detroying at :" + std::to_string(i) + " / " + ToString(list[i].adPriceType));
      return;
    }
  }
}

void P::CallPrimaryInterstitial() {
  if (!Reachable()) return;
  if (!primaryAds.isPrimaryInitialized) InitializePrimary();
  TestToast("Calling interstitial...");
  StartCoroutine(CheckingPrimaryInterstitial());
}

// Shows the first entry that is ready. An unloaded entry triggers a subscription request, which
// does nothing while a run is already active, and costs one initDelay before the next entry is
// tried.
Routine P::CheckingPrimaryInterstitial() {
  auto& ids = primaryAds.interStitialAds;
  bool shown = false;
  for (size_t i = 0; i < ids.interstitialIds.size() && !shown; ++i) {
    auto& e = ids.interstitialIds[i];
    if (!e.interstialCallBacksHandler.isInterstitialLoaded) {
      engine().log().Info("{}interStitialAds ad checking next :", i);
      RequestingPrimaryInterstitial();
      co_await WaitForSecondsRealtime(ids.initDelay);
      continue;
    }
    // The flag is the handler's record and IsLoaded is the ad object's own answer; both must
    // agree. On a mismatch the walk moves on without waiting.
    if (!e.interstitial || !e.interstitial->IsLoaded()) continue;
    e.interstitial->Show();
    // Must be cleared before the run requested below reaches this entry, or that run would skip it
    // and make no new interstitial.
    e.interstialCallBacksHandler.isInterstitialLoaded = false;
    engine().log().Info("{}interStitialAds loaded as :{}", i, ToString(e.adPriceType));
    RequestingPrimaryInterstitial();
    shown = true;
  }
  engine().log().Info("interStitialAds loaded =:{}", BoolText(shown));
}

void P::CallPrimaryRewardedVideo() {
  if (!Reachable()) return;
  if (!primaryAds.isPrimaryInitialized) InitializePrimary();
  StartCoroutine(CheckingPrimaryRewarded());
}

// Unlike the interstitial walk, an unloaded entry here only costs a wait; new subscriptions are
// requested after a video was shown.
Routine P::CheckingPrimaryRewarded() {
  auto& ids = primaryAds.rewardedVideoAds;
  bool shown = false;
  for (size_t i = 0; i < ids.rewardedIds.size() && !shown; ++i) {
    auto& e = ids.rewardedIds[i];
    if (!e.rewardedCallBacksHandler.isRewardedAdLoaded) {
      engine().log().Info("{} Rewarded ad checking next :", i);
      co_await WaitForSecondsRealtime(ids.initDelay);
      continue;
    }
    // The entries share the network's one rewarded object, so IsLoaded speaks for that object,
    // while the flag belongs to the entry.
    if (!e.rewardBasedVideo || !e.rewardBasedVideo->IsLoaded()) continue;
    e.rewardBasedVideo->Show();
    e.rewardedCallBacksHandler.isRewardedAdLoaded = false;
    engine().log().Info("{} Rewarded loaded as :{}", i, ToString(e.adPriceType));
    RequestingPrimaryRewarded();
    shown = true;
  }
  engine().log().Info("Rewarded loaded =:{}", BoolText(shown));
}

// SubscribeRewarded attaches this once per entry it subscribes, all on the shared object, so two
// subscribed entries mean two calls for one reward event.
void P::HandleRewardBasedVideoRewarded(ads::Sender, const ads::AdReward&) {
  TestToast("Reward added successfully of Revide player  ", true);
}

void P::LoadScene(const std::string& sceneName) { engine().LoadScene(sceneName); }
void P::LoadScene(int sceneNum) { engine().LoadScene(sceneNum); }

}  // namespace ish
