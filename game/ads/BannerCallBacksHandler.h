#pragma once
// One per banner entry: keeps that unit's loaded and opened flags. Runs on the main thread.
#include "engine/core/Reflection.h"
#include "platform/ads/AdTypes.h"

namespace ish {

struct BannerCallBacksHandler {
  bool useToastTestMode = false;
  bool isBannerLoaded = false;  ///< a load completed and no walk has consumed it yet
  bool isBannerOpened = false;  ///< on screen: set by a load, cleared by close, hide, destroy

  void HandleOnAdLoaded(ads::Sender sender, const ads::AdEventArgs& args);
  void HandleOnAdFailedToLoad(ads::Sender sender, const ads::AdFailedEventArgs& args);
  void HandleOnAdOpened(ads::Sender sender, const ads::AdEventArgs& args);
  void HandleOnAdClosed(ads::Sender sender, const ads::AdEventArgs& args);
  void HandleOnAdLeavingApplication(ads::Sender sender, const ads::AdEventArgs& args);

  static void Fields(StructBuilder<BannerCallBacksHandler>& b);
};

}  // namespace ish
