// The ad manager's interstitials: the primary entries' subscription run and checking walk,
// the secondary placement, and the two mediated calls.
#include <fmt/format.h>

#include "game/ads/CheckingWalk.h"
#include "game/ads/MediatedAds_Multiple.h"
#include "game/ads/PrimarySubscriptions.h"
#include "game/ads/SecondaryListener.h"
#include "platform/ads/AdNetworks.h"

namespace ish {

using M = MediatedAds_Multiple;

void M::RequestingPrimaryInterstitial() {
  if (Reachable() && !primaryAds.isInterstitiaStillInitilizing) StartCoroutine(SubscribePrimaryInterstitialDelay());
}

Routine M::SubscribePrimaryInterstitialDelay() { return subscriptions::SubscribeInterstitials(*this); }

void M::CallPrimaryInterstitial() {
  if (!Reachable()) {
    TestToast("Returning due to less requireent");
    return;
  }
  if (!isPrimaryInitialized) InitializePrimary();
  TestToast("Calling interstitial...");
  StartCoroutine(CheckingPrimaryInterstitial());
}

// Runs the shared walk and then asks for new ads whether or not one was shown. With three entries
// of which only the second is loaded and confirmed, the walk waits one frame on entry 0, shows
// entry 1 and sets shown to 1. With none loaded, shown ends as 3 and the display toast is skipped.
Routine M::CheckingPrimaryInterstitial() {
  auto& list = primaryAds.interStitialAds.interstitialIds;
  size_t shown = 0;
  co_await walks::Checking<walks::InterstitialEntry>(
      list, [this](size_t i) { TestToast(std::to_string(i) + "interStitialAds ad checking next :"); }, shown);
  if (shown < list.size()) TestToast(std::to_string(shown) + "interStitialAds displaying as :" + ToString(list[shown].adPriceType));
  RequestingPrimaryInterstitial();
}

// Applies the same two tests as the walk, handler flag and object, but neither waits nor consumes
// the flag, so it can be asked repeatedly.
bool M::isPrimaryInterstitialAvailable() {
  return walks::AnyConfirmed<walks::InterstitialEntry>(primaryAds.interStitialAds.interstitialIds);
}

void M::CallSecondaryInterstitial() {
  if (!Reachable()) return;
  if (secondaryAds.secondaryInterstialLoaded) {
    TestToast("Interstitial ad function is called");
    // Must be cleared before the load below, because LoadSecondaryInterstitial returns at once
    // while the flag is set and no replacement would be requested.
    secondaryAds.secondaryInterstialLoaded = false;
    Networks().secondary().Show(secondaryAds.interstitialIdSecondary, Listener());
  } else {
    secondaryAds.secondaryInterstialLoaded = false;
  }
  LoadSecondaryInterstitial();
}

// Both networks are initialised before the choice, so the secondary one is started even when the
// primary has an ad to show.
void M::CallPrimary_Secondary_Interstitial() {
  if (!isPrimaryInitialized) InitializePrimary();
  if (!Networks().secondary().isInitialized()) InitializeSecondary();
  if (isPrimaryInterstitialAvailable()) {
    CallPrimaryInterstitial();
    RequestingPrimaryInterstitial();
  } else {
    CallSecondaryInterstitial();
  }
}

// The secondary flag alone decides. The primary branch does not check availability first, so its
// walk may end without showing anything.
void M::CallSecondary_Primary_Interstitial() {
  if (!Networks().secondary().isInitialized()) InitializeSecondary();
  if (!isPrimaryInitialized) InitializePrimary();
  if (secondaryAds.secondaryInterstialLoaded) {
    CallSecondaryInterstitial();
  } else {
    CallPrimaryInterstitial();
    RequestingPrimaryInterstitial();
  }
}

}  // namespace ish
