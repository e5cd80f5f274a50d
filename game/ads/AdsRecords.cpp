// Scene-data bindings of the ad records, and the enumerations' names.
#include "game/ads/AdsEnums.h"
#include "game/ads/PrimaryAdsIds_Multiple.h"
#include "game/ads/SecondaryAdsIds.h"

namespace ish {

// The switch has no default, so compilers that check enum switches can warn when a new enumerator
// is left out. A number outside the enumeration, such as 7 cast to the type, reaches the final
// return and reads as "None".
const char* ToString(InitializeAdSOn v) {
  switch (v) {
    case InitializeAdSOn::None: return "None";
    case InitializeAdSOn::Created: return "Created";
    case InitializeAdSOn::FirstRun: return "FirstRun";
    case InitializeAdSOn::Enabled: return "Enabled";
  }
  return "None";
}

// Out-of-range values read as "None" here too, so the caller always gets a printable string and
// never null.
const char* ToString(AdsPriceType v) {
  switch (v) {
    case AdsPriceType::None: return "None";
    case AdsPriceType::High: return "High";
    case AdsPriceType::Medium: return "Medium";
    case AdsPriceType::AllPrices: return "AllPrices";
  }
  return "None";
}

// The quoted names are the keys under which the members are bound, so a key and its member can be
// renamed independently; data written with the old key would no longer match a changed one.
void BannerCallBacksHandler::Fields(StructBuilder<BannerCallBacksHandler>& b) {
  b.Field("useToastTestMode", &BannerCallBacksHandler::useToastTestMode)
      .Field("isBannerLoaded", &BannerCallBacksHandler::isBannerLoaded)
      .Field("isBannerOpened", &BannerCallBacksHandler::isBannerOpened);
}

// The type is spelled "Interstial" but its keys say "Interstitial". Copy each spelling exactly
// when adding to or searching for these names.
void InterstialCallBacksHandler::Fields(StructBuilder<InterstialCallBacksHandler>& b) {
  b.Field("useToastTestMode", &InterstialCallBacksHandler::useToastTestMode)
      .Field("isInterstitialLoaded", &InterstialCallBacksHandler::isInterstitialLoaded)
      .Field("isInterstitialOpened", &InterstialCallBacksHandler::isInterstitialOpened);
}

void RewardedCallBacksHandler::Fields(StructBuilder<RewardedCallBacksHandler>& b) {
  b.Field("useToastTestMode", &RewardedCallBacksHandler::useToastTestMode)
      .Field("isRewardedAdLoaded", &RewardedCallBacksHandler::isRewardedAdLoaded)
      .Field("isRewardedAdOpened", &RewardedCallBacksHandler::isRewardedAdOpened);
}

// The callback handler is bound as one field of this record, so its flags sit one level deeper
// than bannerId. adPosition appears in the banner record but not in the interstitial or rewarded
// ones.
void Dec_PrimaryBannerIds::Fields(StructBuilder<Dec_PrimaryBannerIds>& b) {
  b.Field("bannerId", &Dec_PrimaryBannerIds::bannerId)
      .Field("adPriceType", &Dec_PrimaryBannerIds::adPriceType)
      .Field("adPosition", &Dec_PrimaryBannerIds::adPosition)
      .Field("bannerCallBacksHandler", &Dec_PrimaryBannerIds::bannerCallBacksHandler);
}

// Here the id key is "interstialId", while the group record below uses "interstitialIds".
void Dec_PrimaryInterstialIds::Fields(StructBuilder<Dec_PrimaryInterstialIds>& b) {
  b.Field("interstialId", &Dec_PrimaryInterstialIds::interstialId)
      .Field("adPriceType", &Dec_PrimaryInterstialIds::adPriceType)
      .Field("interstialCallBacksHandler", &Dec_PrimaryInterstialIds::interstialCallBacksHandler);
}

void Dec_PrimaryRewardedIds::Fields(StructBuilder<Dec_PrimaryRewardedIds>& b) {
  b.Field("rewardedId", &Dec_PrimaryRewardedIds::rewardedId)
      .Field("adPriceType", &Dec_PrimaryRewardedIds::adPriceType)
      .Field("rewardedCallBacksHandler", &Dec_PrimaryRewardedIds::rewardedCallBacksHandler);
}

// initDelay is bound beside bannerIds and not inside Dec_PrimaryBannerIds, so the delay belongs to
// the group and not to a single id. The interstitial and rewarded groups have the same shape.
void PrimaryBannerIds::Fields(StructBuilder<PrimaryBannerIds>& b) {
  b.Field("bannerIds", &PrimaryBannerIds::bannerIds).Field("initDelay", &PrimaryBannerIds::initDelay);
}

void PrimaryInterstialIds::Fields(StructBuilder<PrimaryInterstialIds>& b) {
  b.Field("interstitialIds", &PrimaryInterstialIds::interstitialIds).Field("initDelay", &PrimaryInterstialIds::initDelay);
}

void PrimaryRewardedIds::Fields(StructBuilder<PrimaryRewardedIds>& b) {
  b.Field("rewardedIds", &PrimaryRewardedIds::rewardedIds).Field("initDelay", &PrimaryRewardedIds::initDelay);
}

// Joins the three ad kinds with the flags for initialisation progress, so configuration and
// run-time state go through the same binding. A flag present in loaded data can therefore replace
// the default set in code.
void PrimaryAdsIds_Multiple::Fields(StructBuilder<PrimaryAdsIds_Multiple>& b) {
  b.Field("bannerAds", &PrimaryAdsIds_Multiple::bannerAds)
      .Field("interStitialAds", &PrimaryAdsIds_Multiple::interStitialAds)
      .Field("rewardedVideoAds", &PrimaryAdsIds_Multiple::rewardedVideoAds)
      .Field("isPrimaryInitialized", &PrimaryAdsIds_Multiple::isPrimaryInitialized)
      .Field("isBannersStillInitilizing", &PrimaryAdsIds_Multiple::isBannersStillInitilizing)
      .Field("isInterstitiaStillInitilizing", &PrimaryAdsIds_Multiple::isInterstitiaStillInitilizing)
      .Field("isRewardedStillInitilizing", &PrimaryAdsIds_Multiple::isRewardedStillInitilizing);
}

// The ids with the _Android suffix and those without it are separate fields; binding does not copy
// one into the other. The loaded flags are bound along with them as plain state.
void SecondaryAdsIds::Fields(StructBuilder<SecondaryAdsIds>& b) {
  b.Field("secondaryGameId", &SecondaryAdsIds::secondaryGameId)
      .Field("secondaryInterstitial_Id_Android", &SecondaryAdsIds::secondaryInterstitial_Id_Android)
      .Field("secondaryRewarded_Id_Android", &SecondaryAdsIds::secondaryRewarded_Id_Android)
      .Field("useSecondaryAdsTestMode", &SecondaryAdsIds::useSecondaryAdsTestMode)
      .Field("interstitialIdSecondary", &SecondaryAdsIds::interstitialIdSecondary)
      .Field("rewardedIdSecondary", &SecondaryAdsIds::rewardedIdSecondary)
      .Field("secondaryInterstialLoaded", &SecondaryAdsIds::secondaryInterstialLoaded)
      .Field("secondaryRewardedLoaded", &SecondaryAdsIds::secondaryRewardedLoaded);
}

}  // namespace ish

#include "game/ads/MainThreadRelay.h"

namespace ish {

// Strips whitespace from both ends and keeps any inside. For two spaces, "ab c" and a newline,
// first is 2 and the last kept index is 5, so 5 - 2 + 1 = 4 characters remain.
std::string TrimAdId(const std::string& id) {
  const char* ws = " \t\r\n\f\v";
  auto first = id.find_first_not_of(ws);
  // Empty or all-whitespace input ends here; substr would throw if it were given npos as its
  // start. Past this point a non-blank character exists, so find_last_not_of must succeed.
  if (first == std::string::npos) return {};
  return id.substr(first, id.find_last_not_of(ws) - first + 1);
}

}  // namespace ish
