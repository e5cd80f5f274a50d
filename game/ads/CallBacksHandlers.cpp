// The three entry handlers: flags, and their own test toasts. Main thread only.
#include "game/ads/AdsEnums.h"
#include "game/ads/BannerCallBacksHandler.h"
#include "game/ads/InterstialCallBacksHandler.h"
#include "game/ads/RewardedCallBacksHandler.h"
#include "game/ads/ToastHelper.h"

namespace ish {

namespace {
// The flag is passed in because this is a free function; each caller hands over its own
// useToastTestMode. The text is already built when the test runs, so the joining happens with
// toasts off too.
void Toast(bool on, const std::string& text, bool isLong = false) {
  if (on) ToastHelper::ShowToast(text, isLong);
}
}  // namespace

// A load counts as being on screen, because the banner walk calls LoadAd and has no separate show
// step. Setting the opened flag here also lets HideBannerAdPrimary and DestroyBannerAdPrimary find
// a banner whose load completed after the walk had moved on.
void BannerCallBacksHandler::HandleOnAdLoaded(ads::Sender, const ads::AdEventArgs&) {
  isBannerLoaded = true;
  isBannerOpened = true;
  Toast(useToastTestMode, std::string("Banner Loaded as CallBack :") + BoolText(true));
}
// Only the loaded flag falls. The opened flag keeps its value, so a banner marked as on screen
// before this load can still be hidden or destroyed.
void BannerCallBacksHandler::HandleOnAdFailedToLoad(ads::Sender, const ads::AdFailedEventArgs& args) {
  isBannerLoaded = false;
  Toast(useToastTestMode, std::string(BoolText(false)) + " : Banner Failed with message: " + args.message);
}
// Reports the opened flag without setting it: true after a load, false if the banner was hidden or
// closed in the meantime.
void BannerCallBacksHandler::HandleOnAdOpened(ads::Sender, const ads::AdEventArgs&) {
  Toast(useToastTestMode, std::string("Banner opend :") + BoolText(isBannerOpened));
}
void BannerCallBacksHandler::HandleOnAdClosed(ads::Sender, const ads::AdEventArgs&) {
  isBannerOpened = false;
  Toast(useToastTestMode, std::string("Banner closed  :") + BoolText(false));
}
void BannerCallBacksHandler::HandleOnAdLeavingApplication(ads::Sender, const ads::AdEventArgs&) {
  Toast(useToastTestMode, "Banner Application Leaving");
}

// This flag is the first thing the checking walk reads, but it is not enough for a show: the walk
// also asks the ad object's IsLoaded.
void InterstialCallBacksHandler::HandleOnInterstitialLoaded(ads::Sender, const ads::AdEventArgs&) {
  isInterstitialLoaded = true;
  Toast(useToastTestMode, std::string("HandleInterstitialLoaded event received as :") + BoolText(true));
}
// Takes the entry out of the next walk, which then spends one frame on it and goes on to the
// following entry.
void InterstialCallBacksHandler::HandleOnInterstitialFailedToLoad(ads::Sender, const ads::AdFailedEventArgs& args) {
  isInterstitialLoaded = false;
  Toast(useToastTestMode,
        std::string(BoolText(false)) + ": HandleInterstitialFailedToLoad event received with message: " + args.message);
}
void InterstialCallBacksHandler::HandleOnInterstitialOpened(ads::Sender, const ads::AdEventArgs&) {
  isInterstitialOpened = true;
  Toast(useToastTestMode, "HandleInterstitialOpened event received");
}
// Leaves the loaded flag alone, since the walk already cleared it right after Show. A load that
// completed since then therefore stays usable.
void InterstialCallBacksHandler::HandleOnInterstitialClosed(ads::Sender, const ads::AdEventArgs&) {
  isInterstitialOpened = false;
  Toast(useToastTestMode, "HandleOnInterstitialClosed is called from call back ", true);
}
void InterstialCallBacksHandler::HandleOnInterstitialLeftApplication(ads::Sender, const ads::AdEventArgs&) {
  Toast(useToastTestMode, "HandleInterstitialLeftApplication event received");
}

// The walk and the availability checks reach this flag through RewardedEntry, and the walk
// consumes it when it shows the video.
void RewardedCallBacksHandler::HandleRewardBasedVideoLoaded(ads::Sender, const ads::AdEventArgs&) {
  isRewardedAdLoaded = true;
  Toast(useToastTestMode, std::string(BoolText(true)) + " :HandleRewardBasedVideoLoaded event received");
}
void RewardedCallBacksHandler::HandleRewardBasedVideoFailedToLoad(ads::Sender, const ads::AdFailedEventArgs& args) {
  isRewardedAdLoaded = false;
  Toast(useToastTestMode,
        std::string(BoolText(false)) + " :HandleRewardBasedVideoFailedToLoad event received with message: " + args.message);
}
void RewardedCallBacksHandler::HandleRewardBasedVideoOpened(ads::Sender, const ads::AdEventArgs&) {
  isRewardedAdOpened = true;
  Toast(useToastTestMode, "HandleRewardBasedVideoOpened event received");
}
void RewardedCallBacksHandler::HandleRewardBasedVideoStarted(ads::Sender, const ads::AdEventArgs&) {
  Toast(useToastTestMode, "HandleRewardBasedVideoStarted event received");
}
// Closing ends only the opened state and pays nothing. The reward comes through the manager's
// HandleRewardBasedVideoRewarded, so a video closed without that event leaves the pending callback
// in place.
void RewardedCallBacksHandler::HandleRewardBasedVideoClosed(ads::Sender, const ads::AdEventArgs&) {
  isRewardedAdOpened = false;
  Toast(useToastTestMode, "HandleRewardBasedVideoClosed event received");
}
void RewardedCallBacksHandler::HandleRewardBasedVideoLeftApplication(ads::Sender, const ads::AdEventArgs&) {
  Toast(useToastTestMode, "HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace ish
