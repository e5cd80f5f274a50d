#pragma once
// A full-screen ad of the primary network for one unit: load, ask whether loaded, show. A
// shown ad opens at once and closes by itself after the unit's show time (the player closing
// it). Events come on the network's thread.
#include <memory>
#include <mutex>
#include <string>

#include "platform/ads/AdNetworkCore.h"
#include "platform/ads/AdTypes.h"

namespace ish::ads {

class PrimaryInterstitial : public std::enable_shared_from_this<PrimaryInterstitial> {
 public:
  PrimaryInterstitial(std::shared_ptr<NetworkCore> core, std::string unitId);

  const std::string& unitId() const { return unitId_; }
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const;
  void Show();
  bool showing() const;
  // The player taps the ad and leaves the game.
  void Click();

  AdEvent<AdEventArgs> OnAdLoaded;
  AdEvent<AdFailedEventArgs> OnAdFailedToLoad;
  AdEvent<AdEventArgs> OnAdOpening;
  AdEvent<AdEventArgs> OnAdClosed;
  AdEvent<AdEventArgs> OnAdLeavingApplication;

 private:
  std::shared_ptr<NetworkCore> core_;
  std::string unitId_;
  mutable std::mutex mutex_;
  bool loaded_ = false, showing_ = false;
};

}  // namespace ish::ads
