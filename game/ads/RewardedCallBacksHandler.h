#pragma once
// One per rewarded entry: keeps that unit's loaded and opened flags. Main thread.
#include "engine/core/Reflection.h"
#include "platform/ads/AdTypes.h"

namespace ish {

struct RewardedCallBacksHandler {
  bool useToastTestMode = false;
  bool isRewardedAdLoaded = false;
  bool isRewardedAdOpened = false;  ///< from the opening to the closing of the video

  void HandleRewardBasedVideoLoaded(ads::Sender sender, const ads::AdEventArgs& args);
  void HandleRewardBasedVideoFailedToLoad(ads::Sender sender, const ads::AdFailedEventArgs& args);
  void HandleRewardBasedVideoOpened(ads::Sender sender, const ads::AdEventArgs& args);
  void HandleRewardBasedVideoStarted(ads::Sender sender, const ads::AdEventArgs& args);
  void HandleRewardBasedVideoClosed(ads::Sender sender, const ads::AdEventArgs& args);
  void HandleRewardBasedVideoLeftApplication(ads::Sender sender, const ads::AdEventArgs& args);

  static void Fields(StructBuilder<RewardedCallBacksHandler>& b);
};

}  // namespace ish
