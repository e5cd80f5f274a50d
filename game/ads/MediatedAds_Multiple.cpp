/*
 * Starts the ad networks at the configured moments, sends and remembers consent, and runs the
 * start-up sequence that prepares the primary network's ads. Awake, OnEnable and Start each pass
 * their own moment to InitOn, which starts the networks set to that moment. Starting the primary
 * network launches a routine that requests banners, then interstitials, then rewarded videos,
 * waiting for the banner and interstitial runs to finish before going on. The helpers for
 * reachability, test toasts and the shared listener serve the manager's other methods as well.
 */
#include "game/ads/MediatedAds_Multiple.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/SecondaryListener.h"
#include "game/ads/ToastHelper.h"
#include "game/gameplay/StoredProgress.h"
#include "platform/ads/AdNetworks.h"

namespace ish {

ISH_COMPONENT(MediatedAds_Multiple)

void MediatedAds_Multiple::Bind(TypeBuilder<MediatedAds_Multiple>& b) {
  using M = MediatedAds_Multiple;
  // The names are strings spelled apart from the members, so renaming a member does not rename its
  // binding. LoadScene is bound twice under one name, and the casts pick which overload each
  // binding takes.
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

ads::AdNetworks& MediatedAds_Multiple::Networks() { return ads::AdNetworks::Of(engine()); }

bool MediatedAds_Multiple::Reachable() { return Networks().reachable(); }

// Silent unless useToastTestMode is set. Messages meant for players must call ToastHelper
// directly, as Awake does when the networks are not reachable.
void MediatedAds_Multiple::TestToast(const std::string& text, bool isLong) const {
  if (useToastTestMode) ToastHelper::ShowToast(text, isLong);
}

// One listener serves initialisation, loads and shows alike, and it is kept for as long as the
// manager holds it.
std::shared_ptr<SecondaryListener> MediatedAds_Multiple::Listener() {
  if (!listener_) listener_ = std::make_shared<SecondaryListener>(engine(), *this);
  return listener_;
}

void MediatedAds_Multiple::Awake() {
  // The first manager to wake becomes the instance. A later one destroys its own game object only
  // if its persistAcrossScenes is set.
  if (!instance) {
    instance = this;
    if (persistAcrossScenes) engine().DontDestroyOnLoad(gameObject());
  } else if (instance.get() != this && persistAcrossScenes) {
    engine().Destroy(gameObject());
    TestToast("Instance Destoryed on Start of ads");
  }
  if (!Reachable()) {
    ToastHelper::ShowToast("Loading Game with less coverage ", true);
    SetEnabled(false);
    return;
  }
  // Comes before InitOn, so the consent metadata is sent ahead of any initialisation this method
  // starts. AcceptCCPA stores the acceptance, which makes later runs skip this step.
  if (AcceptGDPR_CCPA_Secondary && !IsAdsAccepted()) AcceptCCPA();
  if (primaryInitOn == InitializeAdSOn::None) {
    TestToast("<color=red>Primary not Inited due is Init Type None </color>", true);
    return;
  }
  if (secondaryInitOn == InitializeAdSOn::None) {
    TestToast("<color=red>Secondary Ads not Inited due is Init Type None </color>", true);
    return;
  }
  InitOn(InitializeAdSOn::Created);
}

// With the default settings, Awake's Created starts only the secondary network and Start's
// FirstRun starts only the primary one.
void MediatedAds_Multiple::InitOn(InitializeAdSOn moment) {
  if (primaryInitOn == moment) InitializePrimary();
  if (secondaryInitOn == moment) InitializeSecondary();
}

void MediatedAds_Multiple::OnEnable() {
  if (Reachable()) InitOn(InitializeAdSOn::Enabled);
}

void MediatedAds_Multiple::Start() {
  if (Reachable()) InitOn(InitializeAdSOn::FirstRun);
}

void MediatedAds_Multiple::OnDisable() { HideBannerAdPrimary(); }

// While the networks are not reachable isPrimaryInitialized stays as it was, so if it is still
// false the next show call tries again.
void MediatedAds_Multiple::InitializePrimary() {
  if (!Reachable()) {
    TestToast("UInitilize return due to less requirement ");
    return;
  }
  // Nothing waits for the completion: the start-up routine's fixed waits stand in for it.
  Networks().primary().Initialize([] {});
  // Must be set before the start-up routine gets to RequestingPrimaryRewarded, which would
  // otherwise call InitializePrimary again and queue another start-up.
  isPrimaryInitialized = true;
  TestToast(std::string("Primary Initializing here ") + BoolText(true));
  SubsCribeAllClasses();
}

void MediatedAds_Multiple::SubsCribeAllClasses() {
  if (Reachable()) StartCoroutine(SubsCribeAllClassesDelay());
}

Routine MediatedAds_Multiple::SubsCribeAllClassesDelay() {
  // Tells CheckingBannerLoaded that views may still be coming. It is a count because start-ups can
  // overlap: with two pending it is 2, and the first to pass leaves 1, so the walk keeps waiting.
  ++startupsAhead_;
  co_await WaitForSecondsRealtime(1);
  RequestingBanner();
  // Lowered only after the banner request, from where isBannersStillInitilizing takes over as the
  // walk's sign to wait. It falls even if the request did nothing, so a waiting walk is not held
  // up.
  --startupsAhead_;
  co_await WaitWhile([this] { return primaryAds.isBannersStillInitilizing; });
  RequestingPrimaryInterstitial();
  co_await WaitWhile([this] { return primaryAds.isInterstitiaStillInitilizing; });
  RequestingPrimaryRewarded();
  co_await WaitForFixedUpdate();
}

// A missing settings store counts as not accepted, so with AcceptGDPR_CCPA_Secondary set the
// metadata is then sent at each Awake that finds the networks reachable.
bool MediatedAds_Multiple::IsAdsAccepted() {
  Prefs* p = Prefs::Of(engine());
  return p && p->GetInt(keys::kAdsAccept) > 0;
}

void MediatedAds_Multiple::AcceptCCPA() {
  if (Prefs* p = Prefs::Of(engine())) p->SetInt(keys::kAdsAccept, 1);
  else engine().log().Error("MediatedAds_Multiple: no stored settings; consent is sent but not remembered");
  ads::SecondaryMetaData meta{"privacy", {}};
  meta.Set("consent", "false");
  Networks().secondary().SetMetaData(meta);
}

// Sends the gdpr metadata and then, through AcceptCCPA, the privacy metadata. Both methods store
// the same key, so IsAdsAccepted cannot tell which was called. A missing store is skipped quietly
// here because AcceptCCPA logs it.
void MediatedAds_Multiple::AcceptGDPR() {
  ads::SecondaryMetaData meta{"gdpr", {}};
  meta.Set("consent", "false");
  Networks().secondary().SetMetaData(meta);
  if (Prefs* p = Prefs::Of(engine())) p->SetInt(keys::kAdsAccept, 1);
  AcceptCCPA();
}

void MediatedAds_Multiple::LoadScene(const std::string& sceneName) { engine().LoadScene(sceneName); }
void MediatedAds_Multiple::LoadScene(int sceneIndex) { engine().LoadScene(sceneIndex); }

}  // namespace ish
