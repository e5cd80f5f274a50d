/*
 * Runs the app's single video slot through load, show, reward and close. A load fills the slot,
 * overwriting the unit held before, and Show empties it, so the next video can load while one is
 * playing but cannot start until that one closes. The timed end and the skip claim the same
 * FullScreenShow, and only the timed end raises OnAdRewarded. Events are raised after mutex_ is
 * released, so listeners may call back in.
 */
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
          // Set together, so Show plays the unit that arrived last: after A and then B, it plays
          // B. A failed load leaves both fields as they were.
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
  // Show does not clear this, so it can name a unit whose ad is already used up; IsLoaded tells
  // whether one is held.
  return unit_;
}

std::shared_ptr<const FullScreenShow> PrimaryRewardedVideo::show() const {
  std::lock_guard lock(mutex_);
  return showing_ ? show_ : nullptr;
}

std::string PrimaryRewardedVideo::shownUnit() const {
  std::lock_guard lock(mutex_);
  return showing_ ? shownUnit_ : std::string();
}

void PrimaryRewardedVideo::Show() {
  std::string unit;
  std::shared_ptr<FullScreenShow> show;
  {
    std::lock_guard lock(mutex_);
    if (!loaded_ || showing_) return;
    loaded_ = false;
    showing_ = true;
    unit = unit_;
    // Kept apart from unit_, which a load may overwrite during the show.
    shownUnit_ = unit;
    show_ = show = std::make_shared<FullScreenShow>(FullScreenShow::Kind::Rewarded, core_->delivery().Now(),
                                                    core_->For(unit).showSeconds);
  }
  core_->Request("rewarded.show", unit);
  UnitBehaviour b = core_->For(unit);
  auto self = shared_from_this();
  core_->Later(0, "rewarded.opening", unit, [self] {
    self->OnAdOpening.Raise(self.get(), {});
    self->OnAdStarted.Raise(self.get(), {});
  });
  bool watched = b.completion == ShowCompletion::Completed;
  // With completionReports 2, a video watched to the end raises OnAdRewarded twice and then
  // OnAdClosed once; any other completion gives 0 rewards and still closes.
  int reports = watched ? b.completionReports : 0;
  // After a skip, End(Time) finds Player recorded and returns false, so the rewards and the second
  // close are dropped together.
  core_->LaterIf(b.showSeconds, "rewarded.closed", unit, [show] { return show->End(FullScreenShow::EndedBy::Time); },
                 [self, reports] {
                   for (int i = 0; i < reports; ++i) self->OnAdRewarded.Raise(self.get(), AdReward{});
                   self->Closed();
                 });
}

bool PrimaryRewardedVideo::Skip() {
  std::shared_ptr<FullScreenShow> show;
  std::string unit;
  {
    std::lock_guard lock(mutex_);
    // With a show time of 30 seconds, skip is offered from second 15 (30 * 0.5).
    if (!showing_ || !show_ || !show_->ButtonShown(core_->delivery().Now())) return false;
    show = show_;
    unit = shownUnit_;
  }
  core_->Request("rewarded.skip", unit);
  auto self = shared_from_this();
  // Skipped before its end: it closes and pays nothing.
  core_->LaterIf(0, "rewarded.closed", unit, [show] { return show->End(FullScreenShow::EndedBy::Player); },
                 [self] { self->Closed(); });
  return true;
}

void PrimaryRewardedVideo::Closed() {
  {
    std::lock_guard lock(mutex_);
    // Cleared before the event, so a listener can show the next loaded video from OnAdClosed.
    showing_ = false;
  }
  OnAdClosed.Raise(this, {});
}

}  // namespace ish::ads
