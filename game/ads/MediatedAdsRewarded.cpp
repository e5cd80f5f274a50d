// The ad manager's rewarded videos: the shared primary object's subscription run and walk,
// the secondary placement, the mediated calls, and the one-shot reward hand-out.
#include "game/ads/CheckingWalk.h"
#include "game/ads/MediatedAds_Multiple.h"
#include "game/ads/PrimarySubscriptions.h"
#include "game/ads/SecondaryListener.h"
#include "platform/ads/AdNetworks.h"

namespace ish {

using M = MediatedAds_Multiple;

void M::RequestingPrimaryRewarded() {
  if (!Reachable() || primaryAds.isRewardedStillInitilizing) return;
  if (!isPrimaryInitialized) InitializePrimary();
  StartCoroutine(SubscribePrimaryRewardedDelay());
}

Routine M::SubscribePrimaryRewardedDelay() { return subscriptions::SubscribeRewarded(*this); }

void M::CallPrimaryRewardedVideo() {
  if (!Reachable()) {
    TestToast("Returning due to less requireent");
    return;
  }
  if (!isPrimaryInitialized) InitializePrimary();
  StartCoroutine(CheckingPrimaryRewarded());
}

Routine M::CheckingPrimaryRewarded() {
  auto& list = primaryAds.rewardedVideoAds.rewardedIds;
  size_t shown = 0;
  co_await walks::Checking<walks::RewardedEntry>(
      list, [this](size_t i) { TestToast(std::to_string(i) + " Rewarded ad checking next :"); }, shown);
  // After a show the next load comes from the watch-video button's probing.
  if (shown < list.size()) TestToast(std::to_string(shown) + " Rewarded loaded as :" + ToString(list[shown].adPriceType));
  else RequestingPrimaryRewarded();
}

bool M::isPrimaryRewardedVideoAvailable() {
  return walks::AnyConfirmed<walks::RewardedEntry>(primaryAds.rewardedVideoAds.rewardedIds);
}

bool M::isPrimary_Secondary_RewardedVideoAvailable() {
  return isPrimaryRewardedVideoAvailable() || secondaryAds.secondaryRewardedLoaded;
}

bool M::isSecondary_Primary_RewardedVideoAvailable() {
  return secondaryAds.secondaryRewardedLoaded || isPrimaryRewardedVideoAvailable();
}

void M::CallSecondaryRewrdedVideo() {
  if (!Reachable()) return;
  if (secondaryAds.secondaryRewardedLoaded) {
    TestToast(" secondary RewardedVideo ad function is called");
    secondaryAds.secondaryRewardedLoaded = false;
    Networks().secondary().Show(secondaryAds.rewardedIdSecondary, Listener());
  } else {
    secondaryAds.secondaryRewardedLoaded = false;
  }
  LoadSecondaryRewrdedVideo();
}

void M::CallPrimary_Secondary_RewardeVideo() {
  if (!isPrimaryInitialized) InitializePrimary();
  if (!Networks().secondary().isInitialized()) InitializeSecondary();
  if (isPrimaryRewardedVideoAvailable()) CallPrimaryRewardedVideo();
  else CallSecondaryRewrdedVideo();
}

void M::CallSecondary_Primary_RewardeVideo() {
  if (!Networks().secondary().isInitialized()) InitializeSecondary();
  if (!isPrimaryInitialized) InitializePrimary();
  if (secondaryAds.secondaryRewardedLoaded) CallSecondaryRewrdedVideo();
  else CallPrimaryRewardedVideo();
}

void M::HandleRewardBasedVideoRewarded(ads::Sender, const ads::AdReward&) {
  TestToast("Reward added successfully of Revide player  ", true);
  RewardedSuccessMethod();
}

void M::RewardedSuccessMethod() {
  // One-shot: taken out before it runs, so the reports of the same video that every further
  // attachment (or a repeated completion) brings find nothing to pay.
  RewardCallback pending = std::move(rewardedSuccess);
  rewardedSuccess.reset();
  if (pending) pending.fn();
  TestToast("success method called multiple :" + rewardedSuccess.name);
}

}  // namespace ish
