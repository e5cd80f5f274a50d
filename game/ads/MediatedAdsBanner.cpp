// The ad manager's banners: the subscription run that makes a view per entry, the walk that
// loads them in order until one fills, hiding and destroying.
#include <fmt/format.h>

#include "game/ads/MainThreadRelay.h"
#include "game/ads/MediatedAds_Multiple.h"
#include "game/ads/PrimarySubscriptions.h"
#include "platform/ads/AdNetworks.h"

namespace ish {

using M = MediatedAds_Multiple;

// Starts nothing while isBannersStillInitilizing is set, so a request made during a subscription
// run does not start a second one over it.
void M::RequestingBanner() {
  if (Reachable() && !primaryAds.isBannersStillInitilizing) StartCoroutine(SubscribeBannerDelay());
}

Routine M::SubscribeBannerDelay() { return subscriptions::SubscribeBanners(*this, true); }

void M::CallPrimaryBanner() {
  if (!Reachable()) return;
  if (!isPrimaryInitialized) InitializePrimary();
  StartCoroutine(CheckingBannerLoaded());
}

// Tries one entry at a time and reads its loaded flag only after the full wait, however early the
// load completes. With initDelay 2 each entry takes 3 seconds, so three entries that do not fill
// take 9.
Routine M::CheckingBannerLoaded() {
  auto& ids = primaryAds.bannerAds;
  bool iscalled = false;
  size_t i = 0, last = 0;
  while (i < ids.bannerIds.size()) {
    last = i;
    // Asked for before the start-up run has made this entry's view: wait for it.
    auto ready = [this, &ids, i] {
      // Ready also when no view can be expected any more: start-up has made its banner request and
      // no subscription is running. Without that case an entry left without a view would hold the
      // walk forever.
      return i >= ids.bannerIds.size() || ids.bannerIds[i].bannerView ||
             (startupsAhead_ == 0 && !primaryAds.isBannersStillInitilizing);
    };
    if (!ready()) co_await WaitUntil(ready);
    if (i >= ids.bannerIds.size()) break;
    Dec_PrimaryBannerIds& e = ids.bannerIds[i];
    // A load that completed after an earlier walk had passed leaves the flag set. That entry gets
    // no new request and is consumed after the wait, with iscalled still false if no earlier entry
    // was requested.
    if (!e.bannerCallBacksHandler.isBannerLoaded && e.bannerView) {
      e.bannerView->LoadAd(e.request ? *e.request : ads::AdRequest{});
      iscalled = true;
    }
    co_await WaitForSecondsRealtime(ids.initDelay + 1);
    // The list may have changed during the wait, so the index is checked and the entry fetched
    // again instead of using e.
    if (i >= ids.bannerIds.size()) break;
    BannerCallBacksHandler& h = ids.bannerIds[i].bannerCallBacksHandler;
    if (h.isBannerLoaded) {
      h.isBannerLoaded = false;  // consumed; the banner stays on screen (opened)
      TestToast(std::to_string(i) + "Banner Called as " + BoolText(iscalled) + " at :" + ToString(ids.bannerIds[i].adPriceType));
      break;
    }
    TestToast(std::to_string(i) + " / Banner available checking next :" + BoolText(false));
    ++i;
  }
  // last is the final entry tried, while i may have run off the end: with three unfilled entries i
  // is 3 and last is 2. An empty list leaves last at 0, and the bound check makes the result
  // false.
  bool opened = last < ids.bannerIds.size() && ids.bannerIds[last].bannerCallBacksHandler.isBannerOpened;
  TestToast(fmt::format("Banner load Call {0} checking at {1} resulted as :{2}", BoolText(iscalled), last, BoolText(opened)));
}

void M::HideBannerAdPrimary() {
  for (auto& e : primaryAds.bannerAds.bannerIds) {
    if (e.bannerView && e.bannerCallBacksHandler.isBannerOpened) {
      e.bannerCallBacksHandler.isBannerOpened = false;
      e.bannerView->Hide();
    }
  }
}

// Stops at the first opened entry, unlike hiding, which goes through them all. Its flag is
// cleared, so another call goes on to the next opened one.
void M::DestroyBannerAdPrimary() {
  auto& list = primaryAds.bannerAds.bannerIds;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].bannerView && list[i].bannerCallBacksHandler.isBannerOpened) {
      list[i].bannerCallBacksHandler.isBannerOpened = false;
      list[i].bannerView->Destroy();
      TestToast("Banner ad detroying at :" + std::to_string(i) + " / " + ToString(list[i].adPriceType));
      return;
    }
  }
}

}  // namespace ish
