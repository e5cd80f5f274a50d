#pragma once
// The primary network's ordered entry lists (order of preference) and their run-time state.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "game/ads/AdsEnums.h"
#include "game/ads/BannerCallBacksHandler.h"
#include "game/ads/InterstialCallBacksHandler.h"
#include "game/ads/RewardedCallBacksHandler.h"
#include "platform/ads/AdTypes.h"

namespace ish {

namespace ads {
class PrimaryBanner;
class PrimaryInterstitial;
class PrimaryRewardedVideo;
}  // namespace ads

struct Dec_PrimaryBannerIds {
  std::string bannerId;
  AdsPriceType adPriceType = AdsPriceType::None;
  ads::BannerPosition adPosition = ads::BannerPosition::Bottom;
  BannerCallBacksHandler bannerCallBacksHandler;
  std::shared_ptr<ads::PrimaryBanner> bannerView;  ///< replaced (never destroyed) per subscription
  std::shared_ptr<ads::AdRequest> request;         ///< kept for loading the view
  static void Fields(StructBuilder<Dec_PrimaryBannerIds>& b);
};

struct Dec_PrimaryInterstialIds {
  std::string interstialId;
  AdsPriceType adPriceType = AdsPriceType::None;
  InterstialCallBacksHandler interstialCallBacksHandler;
  std::shared_ptr<ads::PrimaryInterstitial> interstitial;  ///< a new one per subscription
  static void Fields(StructBuilder<Dec_PrimaryInterstialIds>& b);
};

struct Dec_PrimaryRewardedIds {
  std::string rewardedId;
  AdsPriceType adPriceType = AdsPriceType::None;
  RewardedCallBacksHandler rewardedCallBacksHandler;
  std::shared_ptr<ads::PrimaryRewardedVideo> rewardBasedVideo;  ///< the network's shared object
  static void Fields(StructBuilder<Dec_PrimaryRewardedIds>& b);
};

struct PrimaryBannerIds {
  std::vector<Dec_PrimaryBannerIds> bannerIds;
  float initDelay = 1;  ///< real seconds between requests; default 1
  static void Fields(StructBuilder<PrimaryBannerIds>& b);
};

struct PrimaryInterstialIds {
  std::vector<Dec_PrimaryInterstialIds> interstitialIds;
  float initDelay = 1;  ///< real seconds between requests; default 1
  static void Fields(StructBuilder<PrimaryInterstialIds>& b);
};

struct PrimaryRewardedIds {
  std::vector<Dec_PrimaryRewardedIds> rewardedIds;
  float initDelay = 1;  ///< real seconds between requests; default 1
  static void Fields(StructBuilder<PrimaryRewardedIds>& b);
};

struct PrimaryAdsIds_Multiple {
  PrimaryBannerIds bannerAds;
  PrimaryInterstialIds interStitialAds;
  PrimaryRewardedIds rewardedVideoAds;
  bool isPrimaryInitialized = false;  ///< used only by PrimaryAdsMultiple
  bool isBannersStillInitilizing = false;
  bool isInterstitiaStillInitilizing = false;
  bool isRewardedStillInitilizing = false;
  static void Fields(StructBuilder<PrimaryAdsIds_Multiple>& b);
};

}  // namespace ish
