/*
 * Makes the primary network's ad objects and remembers banners and interstitials by weak pointer,
 * so it can list those on screen without keeping them alive. Callers own what the Make methods
 * return; the rewarded video is made once and held here. The listing methods take an ad's own
 * mutex while holding the network's, so ad code must not call back into the network under its own
 * lock.
 */
#include "platform/ads/PrimaryNetwork.h"

namespace ish::ads {

// rewarded_ is built from the member core_, not from the moved-from parameter, so core_ must stay
// declared before it.
PrimaryNetwork::PrimaryNetwork(std::shared_ptr<NetworkCore> core)
    : core_(std::move(core)), rewarded_(std::make_shared<PrimaryRewardedVideo>(core_)) {}

void PrimaryNetwork::Initialize(std::function<void()> onComplete) {
  {
    std::lock_guard lock(mutex_);
    ++initCalls_;
  }
  core_->Request("init", "");
  // A repeated call is not ignored here: it is counted and gets its own completion.
  core_->Later(core_->For("").latency, "init.complete", "", [fn = std::move(onComplete)] {
    if (fn) fn();
  });
}

int PrimaryNetwork::initializeCalls() const {
  std::lock_guard lock(mutex_);
  return initCalls_;
}

std::shared_ptr<PrimaryBanner> PrimaryNetwork::MakeBanner(const std::string& unitId, BannerPosition position) {
  auto b = std::make_shared<PrimaryBanner>(core_, unitId, position);
  std::lock_guard lock(mutex_);
  // Drops the entries of banners that no one holds any more, so the list does not grow with every
  // banner ever made.
  std::erase_if(banners_, [](const std::weak_ptr<PrimaryBanner>& w) { return w.expired(); });
  banners_.push_back(b);
  return b;
}

std::shared_ptr<PrimaryInterstitial> PrimaryNetwork::MakeInterstitial(const std::string& unitId) {
  auto i = std::make_shared<PrimaryInterstitial>(core_, unitId);
  std::lock_guard lock(mutex_);
  std::erase_if(interstitials_, [](const std::weak_ptr<PrimaryInterstitial>& w) { return w.expired(); });
  interstitials_.push_back(i);
  return i;
}

std::shared_ptr<PrimaryNativeLoader> PrimaryNetwork::MakeNativeLoader(const std::string& unitId) {
  return std::make_shared<PrimaryNativeLoader>(core_, unitId);
}

std::vector<std::shared_ptr<PrimaryBanner>> PrimaryNetwork::VisibleBanners() const {
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<PrimaryBanner>> out;
  // lock() both tests that the banner still exists and keeps it alive through the visible() call.
  for (auto& w : banners_)
    if (auto b = w.lock(); b && b->visible()) out.push_back(b);
  return out;
}

std::vector<std::shared_ptr<PrimaryInterstitial>> PrimaryNetwork::ShowingInterstitials() const {
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<PrimaryInterstitial>> out;
  for (auto& w : interstitials_)
    if (auto i = w.lock(); i && i->showing()) out.push_back(i);
  return out;
}

}  // namespace ish::ads
