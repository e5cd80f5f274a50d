#pragma once
// The primary network's one rewarded-video object for the whole app: it loads a unit on
// request and holds at most one ad (the last one that arrived). A shown video opens, starts,
// and after the unit's show time pays (when it was watched to the end) and closes. Past half
// its time the player may skip it: it closes at once and pays nothing. Every listener hears
// every event, once per attachment.
#include <memory>
#include <mutex>
#include <string>

#include "platform/ads/AdNetworkCore.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/FullScreenShow.h"

namespace ish::ads {

class PrimaryRewardedVideo : public std::enable_shared_from_this<PrimaryRewardedVideo> {
 public:
  explicit PrimaryRewardedVideo(std::shared_ptr<NetworkCore> core);

  void LoadAd(const AdRequest& request, const std::string& unitId);
  bool IsLoaded() const;
  void Show();
  bool showing() const;
  std::string loadedUnit() const;
  // The showing now, or null; the unit shown.
  std::shared_ptr<const FullScreenShow> show() const;
  std::string shownUnit() const;
  // The player presses skip: false (and nothing happens) while skip is not shown.
  bool Skip();

  AdEvent<AdEventArgs> OnAdLoaded;
  AdEvent<AdFailedEventArgs> OnAdFailedToLoad;
  AdEvent<AdEventArgs> OnAdOpening;
  AdEvent<AdEventArgs> OnAdStarted;
  AdEvent<AdReward> OnAdRewarded;
  AdEvent<AdEventArgs> OnAdClosed;
  AdEvent<AdEventArgs> OnAdLeavingApplication;

 private:
  std::shared_ptr<NetworkCore> core_;
  mutable std::mutex mutex_;
  bool loaded_ = false, showing_ = false;
  std::string unit_;  // the unit of the ad held
  std::string shownUnit_;
  std::shared_ptr<FullScreenShow> show_;
  void Closed();  // on the network thread
};

}  // namespace ish::ads
