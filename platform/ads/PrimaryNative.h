#pragma once
// Native ads of the primary network: a loader for a unit raises "loaded" with an ad made of
// parts (icon, ad-choices logo, headline, call-to-action, advertiser) that the game lays out
// itself and registers its widgets with.
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "platform/ads/AdNetworkCore.h"
#include "platform/ads/AdTypes.h"

namespace ish::ads {

class PrimaryNativeAd {
 public:
  PrimaryNativeAd(std::string unitId, int serial);
  // The parts never change once made, so any thread may read them.
  const std::string& GetIconTexture() const { return icon_; }
  const std::string& GetAdChoicesLogoTexture() const { return choices_; }
  const std::string& GetHeadlineText() const { return headline_; }
  const std::string& GetCallToActionText() const { return callToAction_; }
  const std::string& GetAdvertiserText() const { return advertiser_; }

  // Views the player's taps on count for the ad (main thread).
  void RegisterIconView(GameObject* go);
  void RegisterAdChoicesView(GameObject* go);
  void RegisterHeadlineView(GameObject* go);
  void RegisterCallToActionView(GameObject* go);
  void RegisterAdvertiserView(GameObject* go);
  // The registered views in registration order: "icon", "adChoices", ...
  std::vector<std::pair<std::string, Ref<GameObject>>> views() const;

 private:
  void Register(const char* what, GameObject* go);
  std::string icon_, choices_, headline_, callToAction_, advertiser_;
  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, Ref<GameObject>>> views_;
};

struct NativeAdEventArgs {
  std::shared_ptr<PrimaryNativeAd> nativeAd;
};

class PrimaryNativeLoader : public std::enable_shared_from_this<PrimaryNativeLoader> {
 public:
  PrimaryNativeLoader(std::shared_ptr<NetworkCore> core, std::string unitId);
  const std::string& unitId() const { return unitId_; }
  void LoadAd(const AdRequest& request);
  AdEvent<NativeAdEventArgs> OnNativeAdLoaded;
  AdEvent<AdFailedEventArgs> OnAdFailedToLoad;

 private:
  std::shared_ptr<NetworkCore> core_;
  std::string unitId_;
};

}  // namespace ish::ads
