#pragma once
// The ad manager: sits in the first scene, survives scene loads, keeps both networks' ads
// loaded ahead of use and offers the game a few show calls that take whichever network has
// an ad, one first and the other as fallback. It never blocks on a network: its routines
// poll the entry handlers' flags. Every network event reaches it on the main thread.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/ads/AdsEnums.h"
#include "game/ads/PrimaryAdsIds_Multiple.h"
#include "game/ads/SecondaryAdsIds.h"
#include "platform/ads/AdTypes.h"

namespace ish {

namespace ads {
class AdNetworks;
}
class SecondaryListener;

// The one-shot reward callback a requester sets before asking for a video.
struct RewardCallback {
  std::function<void()> fn;
  std::string name;  ///< its text form in test toasts
  explicit operator bool() const { return static_cast<bool>(fn); }
  void reset() { fn = nullptr; name.clear(); }
};

class MediatedAds_Multiple : public Component {
 public:
  static inline Ref<MediatedAds_Multiple> instance;

  InitializeAdSOn secondaryInitOn = InitializeAdSOn::Created;
  InitializeAdSOn primaryInitOn = InitializeAdSOn::FirstRun;
  bool persistAcrossScenes = false;
  bool AcceptGDPR_CCPA_Secondary = false;  ///< send consent metadata once per install
  bool useToastTestMode = false;
  SecondaryAdsIds secondaryAds;
  PrimaryAdsIds_Multiple primaryAds;
  RewardCallback rewardedSuccess;      ///< empty when no reward is pending
  bool isPrimaryInitialized = false;   ///< initialisation has been requested
  bool completeCalledOnetime = false;  ///< the current secondary show reported completion

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  // ---- banners ----
  void CallPrimaryBanner();
  void HideBannerAdPrimary();
  void DestroyBannerAdPrimary();

  // ---- interstitials ----
  void CallPrimary_Secondary_Interstitial();
  void CallSecondary_Primary_Interstitial();
  void CallPrimaryInterstitial();
  void CallSecondaryInterstitial();

  // ---- rewarded videos ----
  void CallPrimary_Secondary_RewardeVideo();
  void CallSecondary_Primary_RewardeVideo();
  bool isPrimary_Secondary_RewardedVideoAvailable();
  bool isSecondary_Primary_RewardedVideoAvailable();
  void RequestingPrimaryRewarded();
  void LoadSecondaryRewrdedVideo();
  void CallPrimaryRewardedVideo();
  void CallSecondaryRewrdedVideo();
  void HandleRewardBasedVideoRewarded(ads::Sender sender, const ads::AdReward& reward);

  // ---- consent ----
  bool IsAdsAccepted();
  void AcceptGDPR();
  void AcceptCCPA();

  void LoadScene(const std::string& sceneName);
  void LoadScene(int sceneIndex);

  // ---- the secondary network's listener (relayed to the main thread) ----
  void OnInitializationComplete();
  void OnInitializationFailed(ads::InitError error, const std::string& message);
  void OnSecondaryAdsAdLoaded(const std::string& adUnitId);
  void OnSecondaryAdsFailedToLoad(const std::string& adUnitId, ads::LoadError error, const std::string& message);
  void OnSecondaryAdsShowFailure(const std::string& adUnitId, ads::ShowError error, const std::string& message);
  void OnSecondaryAdsShowStart(const std::string& adUnitId);
  void OnSecondaryAdsShowClick(const std::string& adUnitId);
  void OnSecondaryAdsShowComplete(const std::string& placementId, ads::ShowCompletion state);

  static void Bind(TypeBuilder<MediatedAds_Multiple>& b);

 private:
  friend class SecondaryListener;
  bool Reachable();
  void TestToast(const std::string& text, bool isLong = false) const;
  ads::AdNetworks& Networks();

  void InitOn(InitializeAdSOn moment);
  void InitializePrimary();
  void SubsCribeAllClasses();
  Routine SubsCribeAllClassesDelay();

  void RequestingBanner();
  Routine SubscribeBannerDelay();
  Routine CheckingBannerLoaded();

  void RequestingPrimaryInterstitial();
  Routine SubscribePrimaryInterstitialDelay();
  Routine CheckingPrimaryInterstitial();
  bool isPrimaryInterstitialAvailable();

  Routine SubscribePrimaryRewardedDelay();
  Routine CheckingPrimaryRewarded();
  bool isPrimaryRewardedVideoAvailable();
  void RewardedSuccessMethod();

  void InitializeSecondary();
  void CallLoadAdsSecondary();
  Routine LoadSecondaryAdsDelay();
  void LoadSecondaryInterstitial();

  std::shared_ptr<SecondaryListener> Listener();
  std::shared_ptr<SecondaryListener> listener_;  // made at the first use
  int startupsAhead_ = 0;  // start-up routines that have not yet asked for the banner run
};

}  // namespace ish
