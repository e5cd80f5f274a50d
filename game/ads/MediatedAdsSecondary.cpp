// The ad manager and the secondary network: initialisation, loading of its two placements,
// and the network's listener callbacks (relayed to the main thread by SecondaryListener).
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/ads/MediatedAds_Multiple.h"
#include "game/ads/SecondaryListener.h"
#include "platform/ads/AdNetworks.h"

namespace ish {

using M = MediatedAds_Multiple;

// The ids are copied before the isInitialized check, so they are set even when the network was
// already running. Loads, shows and the listener callbacks all use these copies, not the Android
// fields.
void M::InitializeSecondary() {
  if (!Reachable()) return;
  ads::SecondaryNetwork& net = Networks().secondary();
  if (!net.isSupported()) {
    TestToast("Secondary Ads is not supported on the current runtime platform.", true);
    return;
  }
  secondaryAds.interstitialIdSecondary = secondaryAds.secondaryInterstitial_Id_Android;
  secondaryAds.rewardedIdSecondary = secondaryAds.secondaryRewarded_Id_Android;
  if (net.isInitialized()) {
    TestToast("Secondary Ads is already initialized.");
    return;
  }
  net.Initialize(secondaryAds.secondaryGameId, secondaryAds.useSecondaryAdsTestMode, Listener());
  // Loading is started from here, as OnInitializationComplete only shows a toast.
  CallLoadAdsSecondary();
  TestToast("Secondary Ads : " + secondaryAds.secondaryGameId + " initializing ...");
}

void M::CallLoadAdsSecondary() {
  if (!Reachable()) return;
  if (gameObject() && gameObject()->activeInHierarchy()) {
    StartCoroutine(LoadSecondaryAdsDelay());
  } else {  // no routine can run on an inactive object
    LoadSecondaryInterstitial();
    LoadSecondaryRewrdedVideo();
  }
}

// Spaces the two requests out: the interstitial is asked for after 1 second and the rewarded video
// after 2. Each load checks reachability again, as it may have changed during the waits.
Routine M::LoadSecondaryAdsDelay() {
  co_await WaitForSecondsRealtime(1);
  LoadSecondaryInterstitial();
  co_await WaitForSecondsRealtime(1);
  LoadSecondaryRewrdedVideo();
}

// A placement already holding an ad is not requested again. The flag rises only when
// OnSecondaryAdsAdLoaded arrives, not when the request is sent.
void M::LoadSecondaryInterstitial() {
  if (!Reachable() || secondaryAds.secondaryInterstialLoaded) return;
  Networks().secondary().Load(secondaryAds.interstitialIdSecondary, Listener());
  TestToast("Loading Ad: " + secondaryAds.interstitialIdSecondary);
}

void M::LoadSecondaryRewrdedVideo() {
  if (!Reachable() || secondaryAds.secondaryRewardedLoaded) return;
  Networks().secondary().Load(secondaryAds.rewardedIdSecondary, Listener());
  TestToast("Loading Ad: " + secondaryAds.rewardedIdSecondary);
}

void M::OnInitializationComplete() { TestToast("Secondary Ads initialization complete"); }

// Changes no state. The mediated show calls test the network's own isInitialized and call
// InitializeSecondary again while it is false.
void M::OnInitializationFailed(ads::InitError error, const std::string& message) {
  TestToast("Secondary Ads " + secondaryAds.secondaryGameId + " Initialization Failed : " + ads::Name(error) + " - " +
            message + " ");
}

void M::OnSecondaryAdsAdLoaded(const std::string& adUnitId) {
  // Matched by containment, as the network may decorate the ids it reports.
  if (adUnitId.find(secondaryAds.rewardedIdSecondary) != std::string::npos) {
    secondaryAds.secondaryRewardedLoaded = true;
    TestToast(std::string("secondaryRewardedLoaded : ") + BoolText(true) + " With Id :" + adUnitId);
  }
  // A separate test rather than an else, so the two placements are matched independently. With the
  // interstitial id "inter", a reported "inter_1" raises this flag.
  if (adUnitId.find(secondaryAds.interstitialIdSecondary) != std::string::npos) {
    secondaryAds.secondaryInterstialLoaded = true;
    TestToast(std::string("secondaryInterstialLoaded : ") + BoolText(true) + " With Id :" + adUnitId);
  }
}

// Only the flag of the matching placement falls, and nothing is retried here. The next request
// comes from a later load or show call.
void M::OnSecondaryAdsFailedToLoad(const std::string& adUnitId, ads::LoadError error, const std::string& message) {
  if (adUnitId.find(secondaryAds.rewardedIdSecondary) != std::string::npos) {
    secondaryAds.secondaryRewardedLoaded = false;
    TestToast("Secondary Ads Rewarded failed");
  }
  if (adUnitId.find(secondaryAds.interstitialIdSecondary) != std::string::npos) {
    secondaryAds.secondaryInterstialLoaded = false;
    TestToast("Secondary Ads Interstitial failed");
  }
  TestToast("Error loading Ad Unit: " + adUnitId + " - " + ads::Name(error) + " - " + message);
}

// Needs no flag change: the calling method cleared the loaded flag before Show and has already
// gone on to request the next ad.
void M::OnSecondaryAdsShowFailure(const std::string& adUnitId, ads::ShowError error, const std::string& message) {
  TestToast("Error showing Ad Unit " + adUnitId + ": " + ads::Name(error) + " - " + message);
}

void M::OnSecondaryAdsShowStart(const std::string& adUnitId) {
  // Opens the latch for the new show. Without this, OnSecondaryAdsShowComplete would take the next
  // video's completion for a repeat of the last one and pay no reward.
  completeCalledOnetime = false;
  TestToast(adUnitId + " ad showstart");
}

void M::OnSecondaryAdsShowClick(const std::string& adUnitId) { TestToast(adUnitId + " ad show clicked"); }

// Handles one report per show. The pending reward is paid only for a completed show of the
// rewarded placement; a completed interstitial just shows a toast.
void M::OnSecondaryAdsShowComplete(const std::string& placementId, ads::ShowCompletion state) {
  engine().log().Info("Main Agea");
  TestToast("returning here complete");
  if (completeCalledOnetime) return;  // a second report of the same show
  // Set before the state is looked at, so a report other than Completed also uses up the show, and
  // a later Completed for it pays nothing.
  completeCalledOnetime = true;
  if (state != ads::ShowCompletion::Completed) return;
  if (placementId == secondaryAds.rewardedIdSecondary) {
    TestToast("Secondary Ads Rewarded Ad Completed , Grant reward here");
    RewardedSuccessMethod();
  } else if (placementId == secondaryAds.interstitialIdSecondary) {
    TestToast("Secondary Ads Interstitial Ad Completed in reward");
  }
}

}  // namespace ish
