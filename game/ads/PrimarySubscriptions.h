#pragma once
// The primary network's subscription runs, shared by both ad managers (any component with
// public `primaryAds` and `useToastTestMode`, and a HandleRewardBasedVideoRewarded). A run
// sets its format's still-initialising flag at once, waits the format's initDelay (real
// time), then subscribes one entry per initDelay, and clears the flag at its end.
#include <fmt/format.h>

#include "game/ads/MainThreadRelay.h"
#include "game/ads/PrimaryAdsIds_Multiple.h"
#include "game/ads/ToastHelper.h"
#include "platform/ads/AdNetworks.h"

namespace ish::subscriptions {

template <class Owner>
void Toast(const Owner& o, const std::string& text) {
  if (o.useToastTestMode) ToastHelper::ShowToast(text, false);
}

template <class M>
struct HandlerArgs;
template <class H, class A>
struct HandlerArgs<void (H::*)(ads::Sender, const A&)> {
  using Args = A;
};

// An event listener that runs `method` on the handler `pick` finds, on the main thread, while
// the owner and the entry still exist.
template <class Owner, class Pick, class M>
auto ToHandler(Owner& o, Pick pick, M method) {
  using Args = typename HandlerArgs<M>::Args;
  return Relay<Owner, Args>(o, [pick, method](Owner& self, ads::Sender s, const Args& a) {
    if (auto* h = pick(self)) (h->*method)(s, a);
  });
}

// `skipOpened`: a banner still on screen keeps its view (the mediated manager's rule).
template <class Owner>
Routine SubscribeBanners(Owner& o, bool skipOpened) {
  auto& ids = o.primaryAds.bannerAds;
  o.primaryAds.isBannersStillInitilizing = true;
  co_await WaitForSecondsRealtime(ids.initDelay);
  for (size_t i = 0; i < ids.bannerIds.size(); ++i) {
    Dec_PrimaryBannerIds& e = ids.bannerIds[i];
    const BannerCallBacksHandler& h = e.bannerCallBacksHandler;
    if (h.isBannerLoaded || (skipOpened && h.isBannerOpened)) {
      Toast(o, fmt::format("Banneris of price {0} is already loaded ", ToString(e.adPriceType)));
      continue;
    }
    // The old view is dropped, not destroyed: its late events still reach this entry.
    e.bannerView = ads::AdNetworks::Of(o.engine()).primary().MakeBanner(TrimAdId(e.bannerId), e.adPosition);
    auto pick = [i](Owner& self) -> BannerCallBacksHandler* {
      auto& l = self.primaryAds.bannerAds.bannerIds;
      return i < l.size() ? &l[i].bannerCallBacksHandler : nullptr;
    };
    e.bannerView->OnAdLoaded += ToHandler(o, pick, &BannerCallBacksHandler::HandleOnAdLoaded);
    e.bannerView->OnAdFailedToLoad += ToHandler(o, pick, &BannerCallBacksHandler::HandleOnAdFailedToLoad);
    e.bannerView->OnAdOpening += ToHandler(o, pick, &BannerCallBacksHandler::HandleOnAdOpened);
    e.bannerView->OnAdClosed += ToHandler(o, pick, &BannerCallBacksHandler::HandleOnAdClosed);
    e.bannerView->OnAdLeavingApplication += ToHandler(o, pick, &BannerCallBacksHandler::HandleOnAdLeavingApplication);
    e.request = std::make_shared<ads::AdRequest>();
    co_await WaitForSecondsRealtime(ids.initDelay);
  }
  o.primaryAds.isBannersStillInitilizing = false;
}

template <class Owner>
Routine SubscribeInterstitials(Owner& o) {
  auto& ids = o.primaryAds.interStitialAds;
  o.primaryAds.isInterstitiaStillInitilizing = true;
  co_await WaitForSecondsRealtime(ids.initDelay);
  for (size_t i = 0; i < ids.interstitialIds.size(); ++i) {
    Dec_PrimaryInterstialIds& e = ids.interstitialIds[i];
    if (e.interstialCallBacksHandler.isInterstitialLoaded) {
      Toast(o, fmt::format("interStitialAds of price {0} is already loaded oniteration : {1} ", ToString(e.adPriceType), i));
      continue;
    }
    e.interstitial = ads::AdNetworks::Of(o.engine()).primary().MakeInterstitial(TrimAdId(e.interstialId));
    auto pick = [i](Owner& self) -> InterstialCallBacksHandler* {
      auto& l = self.primaryAds.interStitialAds.interstitialIds;
      return i < l.size() ? &l[i].interstialCallBacksHandler : nullptr;
    };
    using H = InterstialCallBacksHandler;
    e.interstitial->OnAdLoaded += ToHandler(o, pick, &H::HandleOnInterstitialLoaded);
    e.interstitial->OnAdFailedToLoad += ToHandler(o, pick, &H::HandleOnInterstitialFailedToLoad);
    e.interstitial->OnAdOpening += ToHandler(o, pick, &H::HandleOnInterstitialOpened);
    e.interstitial->OnAdClosed += ToHandler(o, pick, &H::HandleOnInterstitialClosed);
    e.interstitial->OnAdLeavingApplication += ToHandler(o, pick, &H::HandleOnInterstitialLeftApplication);
    e.interstitial->LoadAd(ads::AdRequest{});
    co_await WaitForSecondsRealtime(ids.initDelay);
  }
  o.primaryAds.isInterstitiaStillInitilizing = false;
}

template <class Owner>
Routine SubscribeRewarded(Owner& o) {
  auto& ids = o.primaryAds.rewardedVideoAds;
  o.primaryAds.isRewardedStillInitilizing = true;
  co_await WaitForSecondsRealtime(ids.initDelay);
  for (size_t i = 0; i < ids.rewardedIds.size(); ++i) {
    Dec_PrimaryRewardedIds& e = ids.rewardedIds[i];
    if (e.rewardedCallBacksHandler.isRewardedAdLoaded) {
      Toast(o, std::string("RewardedAdLoaded of price ") + ToString(e.adPriceType) + " is already loaded ");
      continue;
    }
    // Attachments pile up on the shared object, one per run: every attached handler hears
    // every event, and the reward reaches the owner once per attachment.
    e.rewardBasedVideo = ads::AdNetworks::Of(o.engine()).primary().RewardedVideo();
    auto pick = [i](Owner& self) -> RewardedCallBacksHandler* {
      auto& l = self.primaryAds.rewardedVideoAds.rewardedIds;
      return i < l.size() ? &l[i].rewardedCallBacksHandler : nullptr;
    };
    using H = RewardedCallBacksHandler;
    auto& v = *e.rewardBasedVideo;
    v.OnAdLoaded += ToHandler(o, pick, &H::HandleRewardBasedVideoLoaded);
    v.OnAdFailedToLoad += ToHandler(o, pick, &H::HandleRewardBasedVideoFailedToLoad);
    v.OnAdOpening += ToHandler(o, pick, &H::HandleRewardBasedVideoOpened);
    v.OnAdStarted += ToHandler(o, pick, &H::HandleRewardBasedVideoStarted);
    v.OnAdRewarded += ToHandler(o, [](Owner& self) { return &self; }, &Owner::HandleRewardBasedVideoRewarded);
    v.OnAdClosed += ToHandler(o, pick, &H::HandleRewardBasedVideoClosed);
    v.OnAdLeavingApplication += ToHandler(o, pick, &H::HandleRewardBasedVideoLeftApplication);
    v.LoadAd(ads::AdRequest{}, TrimAdId(e.rewardedId));
    co_await WaitForSecondsRealtime(ids.initDelay);
  }
  o.primaryAds.isRewardedStillInitilizing = false;
}

}  // namespace ish::subscriptions
