#include "game/ads/MediatedAds_Multiple.h"

namespace ish {

ISH_COMPONENT(MediatedAds_Multiple)

void MediatedAds_Multiple::Bind(TypeBuilder<MediatedAds_Multiple>& b) {
  using M = MediatedAds_Multiple;
  b.Field("secondaryInitOn", &M::secondaryInitOn)
      .Field("primaryInitOn", &M::primaryInitOn)
      .Field("persistAcrossScenes", &M::persistAcrossScenes)
      .Field("AcceptGDPR_CCPA_Secondary", &M::AcceptGDPR_CCPA_Secondary)
      .Field("useToastTestMode", &M::useToastTestMode)
      .Field("secondaryAds", &M::secondaryAds)
      .Field("primaryAds", &M::primaryAds)
      .Field("isPrimaryInitialized", &M::isPrimaryInitialized)
      .Field("completeCalledOnetime", &M::completeCalledOnetime)
      .Method("CallPrimaryBanner", &M::CallPrimaryBanner)
      .Method("HideBannerAdPrimary", &M::HideBannerAdPrimary)
      .Method("DestroyBannerAdPrimary", &M::DestroyBannerAdPrimary)
      .Method("CallPrimary_Secondary_Interstitial", &M::CallPrimary_Secondary_Interstitial)
      .Method("CallSecondary_Primary_Interstitial", &M::CallSecondary_Primary_Interstitial)
      .Method("CallPrimaryInterstitial", &M::CallPrimaryInterstitial)
      .Method("CallSecondaryInterstitial", &M::CallSecondaryInterstitial)
      .Method("CallPrimary_Secondary_RewardeVideo", &M::CallPrimary_Secondary_RewardeVideo)
      .Method("CallSecondary_Primary_RewardeVideo", &M::CallSecondary_Primary_RewardeVideo)
      .Method("isPrimary_Secondary_RewardedVideoAvailable", &M::isPrimary_Secondary_RewardedVideoAvailable)
      .Method("isSecondary_Primary_RewardedVideoAvailable", &M::isSecondary_Primary_RewardedVideoAvailable)
      .Method("RequestingPrimaryRewarded", &M::RequestingPrimaryRewarded)
      .Method("LoadSecondaryRewrdedVideo", &M::LoadSecondaryRewrdedVideo)
      .Method("CallPrimaryRewardedVideo", &M::CallPrimaryRewardedVideo)
      .Method("CallSecondaryRewrdedVideo", &M::CallSecondaryRewrdedVideo)
      .Method("IsAdsAccepted", &M::IsAdsAccepted)
      .Method("AcceptGDPR", &M::AcceptGDPR)
      .Method("AcceptCCPA", &M::AcceptCCPA)
      .Method("LoadScene", static_cast<void (M::*)(const std::string&)>(&M::LoadScene))
      .Method("LoadScene", static_cast<void (M::*)(int)>(&M::LoadScene));
}

// Bodies follow in the manager's other files; these keep callers compiling meanwhile.
void MediatedAds_Multiple::Awake() {
  if (!instance) instance = this;
}
void MediatedAds_Multiple::OnEnable() {}
void MediatedAds_Multiple::Start() {}
void MediatedAds_Multiple::OnDisable() {}
void MediatedAds_Multiple::CallPrimaryBanner() {}
void MediatedAds_Multiple::HideBannerAdPrimary() {}
void MediatedAds_Multiple::DestroyBannerAdPrimary() {}
void MediatedAds_Multiple::CallPrimary_Secondary_Interstitial() {}
void MediatedAds_Multiple::CallSecondary_Primary_Interstitial() {}
void MediatedAds_Multiple::CallPrimaryInterstitial() {}
void MediatedAds_Multiple::CallSecondaryInterstitial() {}
void MediatedAds_Multiple::CallPrimary_Secondary_RewardeVideo() {}
void MediatedAds_Multiple::CallSecondary_Primary_RewardeVideo() {}
bool MediatedAds_Multiple::isPrimary_Secondary_RewardedVideoAvailable() { return false; }
bool MediatedAds_Multiple::isSecondary_Primary_RewardedVideoAvailable() { return false; }
void MediatedAds_Multiple::RequestingPrimaryRewarded() {}
void MediatedAds_Multiple::LoadSecondaryRewrdedVideo() {}
void MediatedAds_Multiple::CallPrimaryRewardedVideo() {}
void MediatedAds_Multiple::CallSecondaryRewrdedVideo() {}
void MediatedAds_Multiple::HandleRewardBasedVideoRewarded(ads::Sender, const ads::AdReward&) {}
bool MediatedAds_Multiple::IsAdsAccepted() { return false; }
void MediatedAds_Multiple::AcceptGDPR() {}
void MediatedAds_Multiple::AcceptCCPA() {}
void MediatedAds_Multiple::LoadScene(const std::string&) {}
void MediatedAds_Multiple::LoadScene(int) {}
void MediatedAds_Multiple::OnInitializationComplete() {}
void MediatedAds_Multiple::OnInitializationFailed(ads::InitError, const std::string&) {}
void MediatedAds_Multiple::OnSecondaryAdsAdLoaded(const std::string&) {}
void MediatedAds_Multiple::OnSecondaryAdsFailedToLoad(const std::string&, ads::LoadError, const std::string&) {}
void MediatedAds_Multiple::OnSecondaryAdsShowFailure(const std::string&, ads::ShowError, const std::string&) {}
void MediatedAds_Multiple::OnSecondaryAdsShowStart(const std::string&) {}
void MediatedAds_Multiple::OnSecondaryAdsShowClick(const std::string&) {}
void MediatedAds_Multiple::OnSecondaryAdsShowComplete(const std::string&, ads::ShowCompletion) {}

}  // namespace ish
