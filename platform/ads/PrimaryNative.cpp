/*
 * Builds sample native ads and hands them out through a loader. An answered load makes a fresh
 * PrimaryNativeAd from the unit and a running number and passes it on in OnNativeAdLoaded. The
 * loader keeps no reference to it, so the ad lives only while a listener or another holder keeps
 * it. The ad's texts are fixed at construction, while its list of registered views grows under a
 * mutex.
 */
#include "platform/ads/PrimaryNative.h"

#include <atomic>

namespace ish::ads {

PrimaryNativeAd::PrimaryNativeAd(std::string unitId, int serial)
    : icon_("native_icon_" + std::to_string(serial)),
      choices_("native_adchoices"),
      headline_("Sample ad " + std::to_string(serial)),
      callToAction_("Install"),
      advertiser_("Sample advertiser (" + unitId + ")") {}

void PrimaryNativeAd::Register(const char* what, GameObject* go) {
  std::lock_guard lock(mutex_);
  // Nothing is replaced: registering two icon views leaves two "icon" entries.
  views_.emplace_back(what, Ref<GameObject>(go));
}

void PrimaryNativeAd::RegisterIconView(GameObject* go) { Register("icon", go); }
void PrimaryNativeAd::RegisterAdChoicesView(GameObject* go) { Register("adChoices", go); }
void PrimaryNativeAd::RegisterHeadlineView(GameObject* go) { Register("headline", go); }
void PrimaryNativeAd::RegisterCallToActionView(GameObject* go) { Register("callToAction", go); }
void PrimaryNativeAd::RegisterAdvertiserView(GameObject* go) { Register("advertiser", go); }

std::vector<std::pair<std::string, Ref<GameObject>>> PrimaryNativeAd::views() const {
  std::lock_guard lock(mutex_);
  return views_;
}

PrimaryNativeLoader::PrimaryNativeLoader(std::shared_ptr<NetworkCore> core, std::string unitId)
    : core_(std::move(core)), unitId_(std::move(unitId)) {}

void PrimaryNativeLoader::LoadAd(const AdRequest&) {
  // One counter for all loaders, raised only when a load succeeds: the first ad gets 1, hence
  // "Sample ad 1" and "native_icon_1".
  static std::atomic<int> serial{0};
  auto self = shared_from_this();
  core_->AnswerLoad(
      "native", unitId_,
      [self] { self->OnNativeAdLoaded.Raise(self.get(), {std::make_shared<PrimaryNativeAd>(self->unitId_, ++serial)}); },
      [self](const std::string& msg) { self->OnAdFailedToLoad.Raise(self.get(), {msg}); });
}

}  // namespace ish::ads
