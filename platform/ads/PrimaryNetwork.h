#pragma once
// The primary ad network stand-in: initialisation, and the makers of its ad objects. Objects
// it made stay alive (and a loaded banner stays on screen) for as long as anyone holds them.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ads/AdNetworkCore.h"
#include "platform/ads/PrimaryBanner.h"
#include "platform/ads/PrimaryInterstitial.h"
#include "platform/ads/PrimaryNative.h"
#include "platform/ads/PrimaryRewardedVideo.h"

namespace ish::ads {

class PrimaryNetwork {
 public:
  explicit PrimaryNetwork(std::shared_ptr<NetworkCore> core);

  // `onComplete` runs on the network thread once initialised.
  void Initialize(std::function<void()> onComplete);
  int initializeCalls() const;

  std::shared_ptr<PrimaryBanner> MakeBanner(const std::string& unitId, BannerPosition position);
  std::shared_ptr<PrimaryInterstitial> MakeInterstitial(const std::string& unitId);
  std::shared_ptr<PrimaryNativeLoader> MakeNativeLoader(const std::string& unitId);
  // The one rewarded-video object of the app.
  std::shared_ptr<PrimaryRewardedVideo> RewardedVideo() { return rewarded_; }

  // Banners on screen now (still held by someone, loaded, not hidden or destroyed).
  std::vector<std::shared_ptr<PrimaryBanner>> VisibleBanners() const;
  // Interstitials on screen now (still held by someone).
  std::vector<std::shared_ptr<PrimaryInterstitial>> ShowingInterstitials() const;
  NetworkCore& core() { return *core_; }

 private:
  std::shared_ptr<NetworkCore> core_;
  std::shared_ptr<PrimaryRewardedVideo> rewarded_;
  mutable std::mutex mutex_;
  int initCalls_ = 0;
  std::vector<std::weak_ptr<PrimaryBanner>> banners_;
  std::vector<std::weak_ptr<PrimaryInterstitial>> interstitials_;
};

}  // namespace ish::ads
