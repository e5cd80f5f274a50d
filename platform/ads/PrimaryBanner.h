#pragma once
// A banner view of the primary network: made for a unit at a position, loaded with a request;
// once loaded the network displays it until it is hidden or destroyed. Events come on the
// network's thread.
#include <memory>
#include <mutex>
#include <string>

#include "platform/ads/AdNetworkCore.h"
#include "platform/ads/AdTypes.h"

namespace ish::ads {

class PrimaryBanner : public std::enable_shared_from_this<PrimaryBanner> {
 public:
  PrimaryBanner(std::shared_ptr<NetworkCore> core, std::string unitId, BannerPosition position);

  const std::string& unitId() const { return unitId_; }
  BannerPosition position() const { return position_; }
  const char* size() const { return "320x50"; }  // the standard banner size

  void LoadAd(const AdRequest& request);
  void Hide();
  void Show();
  void Destroy();
  // The player taps the banner: it opens its page and leaves the game.
  void Click();

  bool loaded() const;
  bool visible() const;
  bool destroyed() const;

  AdEvent<AdEventArgs> OnAdLoaded;
  AdEvent<AdFailedEventArgs> OnAdFailedToLoad;
  AdEvent<AdEventArgs> OnAdOpening;
  AdEvent<AdEventArgs> OnAdClosed;
  AdEvent<AdEventArgs> OnAdLeavingApplication;

 private:
  std::shared_ptr<NetworkCore> core_;
  std::string unitId_;
  BannerPosition position_;
  mutable std::mutex mutex_;
  bool loaded_ = false, visible_ = false, destroyed_ = false;
};

}  // namespace ish::ads
