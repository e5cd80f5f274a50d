#pragma once
// An ad manager for the primary network alone, driven by buttons bound to its public calls:
// the same entry lists and subscription runs as MediatedAds_Multiple, no secondary network,
// no consent and no reward hand-out. Its walks report to the log.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/ads/AdsEnums.h"
#include "game/ads/PrimaryAdsIds_Multiple.h"

namespace ish {

class PrimaryAdsMultiple : public Component {
 public:
  InitializeAdSOn primaryInitizeAt = InitializeAdSOn::FirstRun;  ///< only FirstRun and Enabled act
  bool persistAcrossScenes = false;
  static inline Ref<PrimaryAdsMultiple> instance;
  PrimaryAdsIds_Multiple primaryAds;  ///< uses the record's own isPrimaryInitialized
  bool useToastTestMode = false;

  void Awake() override;
  void OnEnable() override;
  void Start() override;

  void LoadBannerAdPrimary();
  void HideBannerAdPrimary();
  void DestroyBannerAdPrimary();
  void CallPrimaryInterstitial();
  void CallPrimaryRewardedVideo();
  // Pays nothing: this manager has no reward hand-out.
  void HandleRewardBasedVideoRewarded(ads::Sender sender, const ads::AdReward& reward);
  void LoadScene(const std::string& sceneName);
  void LoadScene(int sceneNum);

  static void Bind(TypeBuilder<PrimaryAdsMultiple>& b);

 private:
  bool Reachable();
  void TestToast(const std::string& text, bool isLong = false) const;
  void InitializePrimary();
  void SubsCribeAllClasses();
  Routine SubsCribeAllClassesDelay();
  void RequestingBanner();
  void RequestingPrimaryInterstitial();
  void RequestingPrimaryRewarded();
  Routine CheckingBannerLoaded();
  Routine CheckingPrimaryInterstitial();
  Routine CheckingPrimaryRewarded();
  ads::AdRequest BUlidAdsRequest();
};

}  // namespace ish
