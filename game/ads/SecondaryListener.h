#pragma once
// The secondary network's listener for the ad manager: every callback is posted to the main
// thread and handed to the manager there, while it still exists.
#include <memory>

#include "engine/core/Handle.h"
#include "platform/ads/SecondaryNetwork.h"

namespace ish {

class Engine;
class MediatedAds_Multiple;

class SecondaryListener : public ads::SecondaryInitListener,
                          public ads::SecondaryLoadListener,
                          public ads::SecondaryShowListener {
 public:
  SecondaryListener(Engine& engine, MediatedAds_Multiple& manager);

  void OnInitializationComplete() override;
  void OnInitializationFailed(ads::InitError error, const std::string& message) override;
  void OnAdLoaded(const std::string& placementId) override;
  void OnAdFailedToLoad(const std::string& placementId, ads::LoadError error, const std::string& message) override;
  void OnShowFailure(const std::string& placementId, ads::ShowError error, const std::string& message) override;
  void OnShowStart(const std::string& placementId) override;
  void OnShowClick(const std::string& placementId) override;
  void OnShowComplete(const std::string& placementId, ads::ShowCompletion state) override;

 private:
  void Post(std::function<void(MediatedAds_Multiple&)> fn);
  Engine* engine_;
  Ref<MediatedAds_Multiple> manager_;
};

}  // namespace ish
