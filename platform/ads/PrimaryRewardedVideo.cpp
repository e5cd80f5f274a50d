#include "platform/ads/PrimaryRewardedVideo.h"

namespace ish::ads {

PrimaryRewardedVideo::PrimaryRewardedVideo(std::shared_ptr<NetworkCore> core) : core_(std::move(core)) {}

void PrimaryRewardedVideo::LoadAd(const AdRequest&, const std::string& unitId) {
  auto self = shared_from_this();
  core_->AnswerLoad(
      "rewarded", unitId,
      [self, unitId] {
        {
          std::lock_guard lock(self->mutex_);
          self->loaded_ = true;
          self->unit_ = unitId;
        }
        self->OnAdLoaded.Raise(self.get(), {});
      },
      [self](const std::string& msg) { self->OnAdFailedToLoad.Raise(self.get(), {msg}); });
}

bool PrimaryRewardedVideo::IsLoaded() const {
  std::lock_guard lock(mutex_);
  return loaded_;
}

bool PrimaryRewardedVideo::showing() const {
  std::lock_guard lock(mutex_);
  return showing_;
}

std::string PrimaryRewardedVideo::loadedUnit() const {
  std::lock_guard lock(mutex_);
  return unit_;
}

void PrimaryRewardedVideo::Show() {
  std::string unit;
  {
    std::lock_guard lock(mutex_);
    if (!loaded_ || showing_) return;
    loaded_ = false;
    showing_ = true;
    unit = unit_;
  }
  core_->Request("rewarded.show", unit);
  UnitBehaviour b = core_->For(unit);
  auto self = shared_from_this();
  core_->Later(0, "rewarded.opening", unit, [self] {
    self->OnAdOpening.Raise(self.get(), {});
    self->OnAdStarted.Raise(self.get(), {});
  });
  bool watched = b.completion == ShowCompletion::Completed;
  int reports = watched ? b.completionReports : 0;
  core_->Later(b.showSeconds, "rewarded.closed", unit, [self, reports] {
    for (int i = 0; i < reports; ++i) self->OnAdRewarded.Raise(self.get(), AdReward{});
    {
      std::lock_guard lock(self->mutex_);
      self->showing_ = false;
    }
    self->OnAdClosed.Raise(self.get(), {});
  });
}

}  // namespace ish::ads
