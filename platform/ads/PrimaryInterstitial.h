#pragma once
// A full-screen ad of the primary network for one unit: load, ask whether loaded, show. A
// shown ad opens at once; its close button shows after part of the unit's show time, and it
// closes when the player presses that button or, at the latest, when the show time is over
// (the player who waits). Either way it closes once. Events come on the network's thread.
#include <memory>
#include <mutex>
#include <string>

#include "platform/ads/AdNetworkCore.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/FullScreenShow.h"

namespace ish::ads {

class PrimaryInterstitial : public std::enable_shared_from_this<PrimaryInterstitial> {
 public:
  PrimaryInterstitial(std::shared_ptr<NetworkCore> core, std::string unitId);

  const std::string& unitId() const { return unitId_; }
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const;
  void Show();
  bool showing() const;
  // The showing now (its opening time, when its close button shows), or null.
  std::shared_ptr<const FullScreenShow> show() const;
  // The player presses the close button: false (and nothing happens) while none is shown.
  bool Close();
  // The player taps the ad and leaves the game.
  void Click();

  AdEvent<AdEventArgs> OnAdLoaded;
  AdEvent<AdFailedEventArgs> OnAdFailedToLoad;
  AdEvent<AdEventArgs> OnAdOpening;
  AdEvent<AdEventArgs> OnAdClosed;
  AdEvent<AdEventArgs> OnAdLeavingApplication;

 private:
  void Closed();  // on the network thread
  std::shared_ptr<NetworkCore> core_;
  std::string unitId_;
  mutable std::mutex mutex_;
  bool loaded_ = false, showing_ = false;
  std::shared_ptr<FullScreenShow> show_;
};

}  // namespace ish::ads
