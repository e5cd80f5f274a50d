/*
 * Keeps a banner's loaded, visible and destroyed flags under one mutex, since callers change them
 * while load answers do so from the network's thread. A load that succeeds sets loaded and
 * visible; Hide and Show then flip only visible, and Destroy is final. Events are raised with the
 * mutex free, so a listener may call back into the banner.
 */
#include "platform/ads/PrimaryBanner.h"

namespace ish::ads {

PrimaryBanner::PrimaryBanner(std::shared_ptr<NetworkCore> core, std::string unitId, BannerPosition position)
    : core_(std::move(core)), unitId_(std::move(unitId)), position_(position) {
  core_->Request("banner.make", unitId_);
}

void PrimaryBanner::LoadAd(const AdRequest&) {
  if (destroyed()) return;  // a destroyed view ignores every call
  auto self = shared_from_this();
  core_->AnswerLoad(
      "banner", unitId_,
      [self] {
        {
          std::lock_guard lock(self->mutex_);
          // Destroy may have come while the load was under way; the late answer must then neither
          // display the view nor raise OnAdLoaded.
          if (self->destroyed_) return;
          self->loaded_ = true;
          self->visible_ = true;  // a (re)loaded view is displayed again
        }
        self->OnAdLoaded.Raise(self.get(), {});
      },
      [self](const std::string& msg) { self->OnAdFailedToLoad.Raise(self.get(), {msg}); });
}

void PrimaryBanner::Hide() {
  std::lock_guard lock(mutex_);
  visible_ = false;
}

void PrimaryBanner::Show() {
  std::lock_guard lock(mutex_);
  // Before a load has succeeded this does nothing, but that load displays the view anyway.
  if (loaded_ && !destroyed_) visible_ = true;
}

void PrimaryBanner::Destroy() {
  core_->Request("banner.destroy", unitId_);
  std::lock_guard lock(mutex_);
  destroyed_ = true;
  visible_ = false;
}

void PrimaryBanner::Click() {
  if (!visible()) return;
  auto self = shared_from_this();
  core_->Later(0, "banner.opening", unitId_, [self] {
    self->OnAdOpening.Raise(self.get(), {});
    self->OnAdLeavingApplication.Raise(self.get(), {});
  });
}

bool PrimaryBanner::loaded() const {
  std::lock_guard lock(mutex_);
  return loaded_;
}
bool PrimaryBanner::visible() const {
  std::lock_guard lock(mutex_);
  return visible_;
}
bool PrimaryBanner::destroyed() const {
  std::lock_guard lock(mutex_);
  return destroyed_;
}

}  // namespace ish::ads
