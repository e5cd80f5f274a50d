#pragma once
// One per interstitial entry: keeps that unit's loaded and opened flags. Main thread.
#include "engine/core/Reflection.h"
#include "platform/ads/AdTypes.h"

namespace ish {

struct InterstialCallBacksHandler {
  bool useToastTestMode = false;
  bool isInterstitialLoaded = false;
  bool isInterstitialOpened = false;  ///< from the opening to the closing of the ad

  void HandleOnInterstitialLoaded(ads::Sender sender, const ads::AdEventArgs& args);
  void HandleOnInterstitialFailedToLoad(ads::Sender sender, const ads::AdFailedEventArgs& args);
  void HandleOnInterstitialOpened(ads::Sender sender, const ads::AdEventArgs& args);
  void HandleOnInterstitialClosed(ads::Sender sender, const ads::AdEventArgs& args);
  void HandleOnInterstitialLeftApplication(ads::Sender sender, const ads::AdEventArgs& args);

  static void Fields(StructBuilder<InterstialCallBacksHandler>& b);
};

}  // namespace ish
