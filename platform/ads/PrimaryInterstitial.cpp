/*
 * Runs one interstitial through load, show and close. A successful load sets loaded_, Show uses it
 * up, and the showing then ends through one of two queued callbacks: the timed one from Show or
 * the one from Close. Both try to claim the same FullScreenShow, and the one that succeeds runs
 * Closed.
 */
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

std::shared_ptr<const FullScreenShow> PrimaryInterstitial::show() const {
  std::lock_guard lock(mutex_);
  // show_ keeps pointing at the last showing after it closes, so showing_ decides whether there is
  // one to return.
  return showing_ ? show_ : nullptr;
}

void PrimaryInterstitial::Show() {
  UnitBehaviour b = core_->For(unitId_);
  auto show = std::make_shared<FullScreenShow>(FullScreenShow::Kind::Interstitial, core_->delivery().Now(), b.showSeconds);
  {
    std::lock_guard lock(mutex_);
    if (!loaded_ || showing_) return;  // nothing to show: the network ignores the call
    // Spent under the same lock as the check, so two calls cannot show one ad twice; the next Show
    // needs a new load.
    loaded_ = false;
    showing_ = true;
    show_ = show;
  }
  core_->Request("interstitial.show", unitId_);
  auto self = shared_from_this();
  core_->Later(0, "interstitial.opening", unitId_, [self] { self->OnAdOpening.Raise(self.get(), {}); });
  core_->LaterIf(b.showSeconds, "interstitial.closed", unitId_, [show] { return show->End(FullScreenShow::EndedBy::Time); },
                 [self] { self->Closed(); });
}

bool PrimaryInterstitial::Close() {
  std::shared_ptr<FullScreenShow> show;
  {
    std::lock_guard lock(mutex_);
    // With showSeconds 10 the button shows from second 6 (10 * 0.6); a press at 5.9 is refused.
    if (!showing_ || !show_ || !show_->ButtonShown(core_->delivery().Now())) return false;
    show = show_;
  }
  core_->Request("interstitial.close", unitId_);
  auto self = shared_from_this();
  // Two quick presses may both queue this, but End(Player) succeeds only once, so OnAdClosed is
  // raised once.
  core_->LaterIf(0, "interstitial.closed", unitId_, [show] { return show->End(FullScreenShow::EndedBy::Player); },
                 [self] { self->Closed(); });
  return true;
}

void PrimaryInterstitial::Closed() {
  {
    std::lock_guard lock(mutex_);
    // Cleared before the event, so a listener that calls Show from OnAdClosed is not refused as
    // still showing.
    showing_ = false;
  }
  OnAdClosed.Raise(this, {});
}

void PrimaryInterstitial::Click() {
  if (!showing()) return;
  auto self = shared_from_this();
  core_->Later(0, "interstitial.left", unitId_, [self] { self->OnAdLeavingApplication.Raise(self.get(), {}); });
}

}  // namespace ish::ads
