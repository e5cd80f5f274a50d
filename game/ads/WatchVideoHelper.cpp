/*
 * Drives a watch-video button: it polls the ad manager until a rewarded video is available, lets
 * the button be pressed, and pays out through onRewardedSuccess. OnEnable starts the polling; a
 * press goes to CallRewardedVideo, which registers WatchVideoSuccess with the manager, asks for
 * the video and starts polling for the next one. The shared `counter` limits the tries, and
 * isStillDisplaying holds polling back until the reward arrives.
 */
#include "game/ads/WatchVideoHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Button.h"
#include "game/ads/AdUtility.h"
#include "game/ads/MediatedAds_Multiple.h"
#include "game/ads/ToastHelper.h"
#include "game/frontend/VehicleSelection.h"
#include "game/gameplay/PlayerWallet.h"

namespace ish {

ISH_COMPONENT(WatchVideoHelper)

void CustomeEvent::Fields(StructBuilder<CustomeEvent>& b) { b.Field("onActionComplete", &CustomeEvent::onActionComplete); }

void WatchVideoHelper::Bind(TypeBuilder<WatchVideoHelper>& b) {
  using W = WatchVideoHelper;
  b.Field("watchVideoBtn", &W::watchVideoBtn)
      .Field("noInternetTxt", &W::noInternetTxt)
      .Field("noVideoAvailableTxt", &W::noVideoAvailableTxt)
      .Field("videoAvailableTxt", &W::videoAvailableTxt)
      .Field("onRewardedSuccess", &W::onRewardedSuccess)
      .Field("primaryPriority", &W::primaryPriority)
      .Field("useToastTestMode", &W::useToastTestMode)
      .Field("counter", &W::counter)
      .Field("isStillDisplaying", &W::isStillDisplaying)
      .Method("CallRewardedVideo", &W::CallRewardedVideo)
      .Method("WatchVideoSuccess", &W::WatchVideoSuccess)
      .Method("TetsSuccess", &W::TetsSuccess)
      .Method("RewardedButtonHandle", &W::RewardedButtonHandle);
}

void WatchVideoHelper::TestToast(const std::string& text) const {
  if (useToastTestMode) ToastHelper::ShowToast(text, false);
}

void WatchVideoHelper::SetInteractable(bool on) {
  if (Button* b = watchVideoBtn.get()) b->interactable = on;
}

void WatchVideoHelper::OnEnable() {
  // A button assigned in the data wins; otherwise the one on this game object is used.
  if (!watchVideoBtn) watchVideoBtn = GetComponent<Button>();
  if (Button* b = watchVideoBtn.get()) {
    b->interactable = false;
    // Once per helper: a press stacked by every enabling would ask for several videos.
    if (!clickAdded_) {
      Ref<WatchVideoHelper> self(this);
      b->onClick.AddListener([self] {
        if (WatchVideoHelper* h = self.get()) h->CallRewardedVideo();
      });
      clickAdded_ = true;
    }
  } else {
    engine().log().Error("WatchVideoHelper: {} has no watch-video button", gameObject()->Path());
  }
  // Disabling stops the polling wherever it stood, so both values are reset for the new run.
  isStillDisplaying = false;
  counter = 1;
  StartCoroutine(RewardedButtonHandle());
}

// Without this, polling left over from the last enabling could run beside the new one and advance
// the same counter.
void WatchVideoHelper::OnDisable() { StopAllCoroutines(); }

// With the manager ready and no video turning up, the counter goes from 1 to 6 and gives five
// checks. Counted from the end of the first one-second wait, they fall at about 0, 3, 6, 10 and 19
// seconds, with requests at 0 and 10; the loop ends at about 25, leaving the button disabled.
Routine WatchVideoHelper::RewardedButtonHandle() {
  co_await WaitForSeconds(1);
  MediatedAds_Multiple* ads = Need(MediatedAds_Multiple::instance, *this, "MediatedAds_Multiple");
  if (!ads) co_return;
  if (!ads->isPrimary_Secondary_RewardedVideoAvailable() && !ads->isSecondary_Primary_RewardedVideoAvailable()) {
    ads->RequestingPrimaryRewarded();
    ads->LoadSecondaryRewrdedVideo();
  }
  while (counter < 6) {
    // Looked up on each pass, because the manager may have gone during a wait.
    ads = MediatedAds_Multiple::instance.get();
    if (!ads) co_return;
    // Being offline or still displaying does not spend a try: the counter stands still and the
    // test repeats at the next fixed update.
    if (!AdUtility::instance().IsInternetAvailable() || isStillDisplaying) {
      TestToast("IsInternetAvailable not availabel");
      co_await WaitForFixedUpdate();
      continue;
    }
    // Waiting for the primary network's start spends no try either, but keeps the button disabled
    // meanwhile.
    if (!ads->isPrimaryInitialized) {
      SetInteractable(false);
      co_await WaitForEndOfFrame();
      continue;
    }
    bool available = primaryPriority ? ads->isPrimary_Secondary_RewardedVideoAvailable()
                                     : ads->isSecondary_Primary_RewardedVideoAvailable();
    if (available) {
      SetInteractable(true);
      TestToast(primaryPriority ? "Primary_Secondary_RewardedVideoAvailable called"
                                : "Secondary_ Primary_ RewardedVideoAvailable called");
      counter = 5;
      co_return;
    }
    SetInteractable(false);
    // Only the first and fourth passes ask for new videos; the others just look, which gives
    // earlier requests time to answer. The order of the two requests follows primaryPriority.
    if (counter == 1 || counter == 4) {
      if (primaryPriority) {
        TestToast("RequestingPrimary and LoadSecondaryRewrdedVideo as Rewarded  ");
        ads->RequestingPrimaryRewarded();
        ads->LoadSecondaryRewrdedVideo();
      } else {
        TestToast("LoadSecondaryRewrdedVideo and RequestingPrimaryRewarded as Rewarded  ");
        ads->LoadSecondaryRewrdedVideo();
        ads->RequestingPrimaryRewarded();
      }
      co_await WaitForSeconds(counter);
    }
    counter = counter + 1;
    co_await WaitForSeconds(counter);
  }
}

void WatchVideoHelper::CallRewardedVideo() {
  counter = 1;
  MediatedAds_Multiple* ads = Need(MediatedAds_Multiple::instance, *this, "MediatedAds_Multiple");
  if (!ads) return;
  // The callback holds a handle: a helper gone with its scene is never called.
  Ref<WatchVideoHelper> self(this);
  // Registered before the video is requested, so the callback is in place when the reward comes.
  ads->rewardedSuccess = RewardCallback{[self] {
                                          if (WatchVideoHelper* h = self.get()) h->WatchVideoSuccess();
                                        },
                                        "WatchVideoHelper.WatchVideoSuccess"};
  if (primaryPriority) ads->CallPrimary_Secondary_RewardeVideo();
  else ads->CallSecondary_Primary_RewardeVideo();
  // Makes the polling started below idle, without spending tries, until WatchVideoSuccess or a new
  // enabling lowers the flag.
  isStillDisplaying = true;
  counter = 1;
  StartCoroutine(RewardedButtonHandle());
}

void WatchVideoHelper::WatchVideoSuccess() {
  onRewardedSuccess.onActionComplete.Invoke();
  isStillDisplaying = false;
  // Drops the callback after the payout, so a later reward handled by the manager does not pay
  // through this helper again.
  if (MediatedAds_Multiple* ads = MediatedAds_Multiple::instance.get()) ads->rewardedSuccess.reset();
}

// Gives the wallet fixed amounts directly, without the ad manager or onRewardedSuccess.
// UpdateCoins follows the wallet calls so that it runs on the new totals; a missing wallet does
// not prevent it.
void WatchVideoHelper::TetsSuccess() {
  if (PlayerWallet* w = Need(PlayerWallet::instance, *this, "PlayerWallet")) {
    w->SetTotalGolds(500);
    w->SetTotalPlatinum(10);
  }
  if (VehicleSelection* v = Need(VehicleSelection::instance, *this, "VehicleSelection")) v->UpdateCoins();
}

}  // namespace ish
