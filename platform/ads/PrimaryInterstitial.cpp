#include "platform/ads/PrimaryInterstitial.h"

namespace ish::ads {

PrimaryInterstitial::PrimaryInterstitial(std::shared_ptr<NetworkCore> core, std::string unitId)
    : core_(std::move(core)), unitId_(std::move(unitId)) {}

void PrimaryInterstitial::LoadAd(const AdRequest&) {
  auto self = shared_from_this();
  core_->AnswerLoad(
      "interstitial", unitId_,
      [self] {
        {
          std::lock_guard lock(self->mutex_);
          self->loaded_ = true;
        }
        self->OnAdLoaded.Raise(self.get(), {});
      },
      [self](const std::string& msg) { self->OnAdFailedToLoad.Raise(self.get(), {msg}); });
}

bool PrimaryInterstitial::IsLoaded() const {
  std::lock_guard lock(mutex_);
  return loaded_;
}

bool PrimaryInterstitial::showing() const {
  std::lock_guard lock(mutex_);
  return showing_;
}

void PrimaryInterstitial::Show() {
  {
    std::lock_guard lock(mutex_);
    if (!loaded_ || showing_) return;  // nothing to show: the network ignores the call
    loaded_ = false;
    showing_ = true;
  }
  core_->Request("interstitial.show", unitId_);
  UnitBehaviour b = core_->For(unitId_);
  auto self = shared_from_this();
  core_->Later(0, "interstitial.opening", unitId_, [self] { self->OnAdOpening.Raise(self.get(), {}); });
  core_->Later(b.showSeconds, "interstitial.closed", unitId_, [self] {
    {
      std::lock_guard lock(self->mutex_);
      self->showing_ = false;
    }
    self->OnAdClosed.Raise(self.get(), {});
  });
}

void PrimaryInterstitial::Click() {
  if (!showing()) return;
  auto self = shared_from_this();
  core_->Later(0, "interstitial.left", unitId_, [self] { self->OnAdLeavingApplication.Raise(self.get(), {}); });
}

}  // namespace ish::ads
