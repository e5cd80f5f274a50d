/*
 * Tracks ad placements by id from load to the end of the show. A successful load puts the id in
 * ready_, Show takes it out and records a FullScreenShow with its listener in shows_, and that
 * showing ends on time or through Close. Initialize and Load settle their outcome at the moment of
 * the call and only deliver it later. Listeners are called without mutex_ held, so they may call
 * back into the network, and each may be null.
 */
#include "platform/ads/SecondaryNetwork.h"

#include <cctype>

namespace ish::ads {

namespace {
// The secondary network shows videos and interstitials alike; its placement names tell them apart.
bool LooksRewarded(const std::string& placement) {
  std::string low;
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes of non-ASCII text can be.
  for (char c : placement) low += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // "Rewarded_Main" and "IntroVideo" count as rewarded, "Level_End" does not. Show uses the answer
  // to set when the button appears: after 0.5 of the show time instead of 0.6.
  return low.find("reward") != std::string::npos || low.find("video") != std::string::npos;
}
}  // namespace

SecondaryNetwork::SecondaryNetwork(std::shared_ptr<NetworkCore> core) : core_(std::move(core)) {}

bool SecondaryNetwork::isSupported() const { return core_->shared().settings.secondarySupported(); }

bool SecondaryNetwork::isInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

bool SecondaryNetwork::testMode() const {
  std::lock_guard lock(mutex_);
  return testMode_;
}

bool SecondaryNetwork::IsReady(const std::string& placementId) const {
  std::lock_guard lock(mutex_);
  return ready_.count(placementId) != 0;
}

void SecondaryNetwork::Initialize(const std::string& gameId, bool testMode,
                                  std::shared_ptr<SecondaryInitListener> listener) {
  core_->Request("init", gameId);
  {
    std::lock_guard lock(mutex_);
    // An ignored call has still sent its request above, but testMode_ keeps its first value and
    // the new listener is never called.
    if (initStarted_) return;
    initStarted_ = true;
    testMode_ = testMode;
  }
  UnitBehaviour b = core_->For(gameId);
  // An empty id fails even with a connection, and its message takes precedence over the connection
  // one.
  bool ok = core_->reachable() && b.fill && !gameId.empty();
  std::string msg = gameId.empty() ? "Game id is empty" : core_->reachable() ? b.failMessage : "No connection";
  core_->Later(b.latency, ok ? "init.complete" : "init.failed", gameId, [this, ok, msg, listener] {
    {
      std::lock_guard lock(mutex_);
      initialized_ = ok;
      if (!ok) initStarted_ = false;  // may be tried again
    }
    if (!listener) return;
    if (ok) listener->OnInitializationComplete();
    else listener->OnInitializationFailed(InitError::Internal, msg);
  });
}

void SecondaryNetwork::Load(const std::string& placementId, std::shared_ptr<SecondaryLoadListener> listener) {
  core_->Request("load", placementId);
  UnitBehaviour b = core_->For(placementId);
  bool online = core_->reachable();
  if (online && b.fill) {
    core_->Later(b.latency, "loaded", placementId, [this, placementId, listener] {
      {
        std::lock_guard lock(mutex_);
        // ready_ is a set, so loading a placement twice before showing it still allows only one
        // show.
        ready_.insert(placementId);
      }
      if (listener) listener->OnAdLoaded(placementId);
    });
  } else {
    // Online without fill gives NoFill and the unit's own message; offline gives Internal and "No
    // connection", whatever the unit's settings say.
    LoadError err = online ? LoadError::NoFill : LoadError::Internal;
    std::string msg = online ? b.failMessage : "No connection";
    core_->Later(b.latency, "load.failed", placementId, [placementId, listener, err, msg] {
      if (listener) listener->OnAdFailedToLoad(placementId, err, msg);
    });
  }
}

void SecondaryNetwork::Show(const std::string& placementId, std::shared_ptr<SecondaryShowListener> listener) {
  bool ready;
  {
    std::lock_guard lock(mutex_);
    // erase returns 1 when the id was ready, so the check and the use are one step under the lock:
    // of two calls after a single load, the second is refused.
    ready = ready_.erase(placementId) != 0;
  }
  UnitBehaviour b = core_->For(placementId);
  if (!ready) {
    core_->Request("show.refused", placementId);
    // A refusal goes through the queue like other results, so the listener hears it on the
    // network's thread.
    core_->Later(0, "show.failed", placementId, [placementId, listener] {
      if (listener) listener->OnShowFailure(placementId, ShowError::NotReady, "Placement " + placementId + " is not ready");
    });
    return;
  }
  core_->Request("show", placementId);
  const auto kind = LooksRewarded(placementId) ? FullScreenShow::Kind::Rewarded : FullScreenShow::Kind::Interstitial;
  auto show = std::make_shared<FullScreenShow>(kind, core_->delivery().Now(), b.showSeconds);
  {
    std::lock_guard lock(mutex_);
    // Entries stay in the map after their show ends, so whoever reads shows_ must test ended() as
    // well.
    shows_[placementId] = {show, listener};
  }
  core_->Later(0, "show.start", placementId, [placementId, listener] {
    if (listener) listener->OnShowStart(placementId);
  });
  ShowCompletion state = b.completion;
  // Each report is a callback of its own. End(Time) is true again for a repeated timed end, so
  // completionReports 2 calls OnShowComplete twice; after the player has closed the ad it is false
  // each time and none is delivered. With 0 reports no timed end is queued, and only Close ends
  // the showing.
  for (int i = 0; i < b.completionReports; ++i) {
    core_->LaterIf(b.showSeconds, "show.complete", placementId, [show] { return show->End(FullScreenShow::EndedBy::Time); },
                   [placementId, listener, state] {
                     if (listener) listener->OnShowComplete(placementId, state);
                   });
  }
}

std::shared_ptr<const FullScreenShow> SecondaryNetwork::show(const std::string& placementId) const {
  std::lock_guard lock(mutex_);
  auto it = shows_.find(placementId);
  // Null both for a placement that was never shown and for one whose last showing has ended.
  return it != shows_.end() && !it->second.show->ended() ? it->second.show : nullptr;
}

std::vector<std::string> SecondaryNetwork::ShowingPlacements() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& [placement, s] : shows_)
    if (!s.show->ended()) out.push_back(placement);
  return out;
}

bool SecondaryNetwork::Close(const std::string& placementId) {
  Showing s;
  {
    std::lock_guard lock(mutex_);
    auto it = shows_.find(placementId);
    // With a show time of 20 seconds, an interstitial can be closed from second 12 and a video
    // skipped from second 10; an earlier press returns false.
    if (it == shows_.end() || !it->second.show->ButtonShown(core_->delivery().Now())) return false;
    // Copied so the lock can be released before the core is called, and so the listener given to
    // Show is the one that hears the end.
    s = it->second;
  }
  core_->Request("show.skip", placementId);
  auto show = s.show;
  // Until this claim runs, a second press can pass the check above and queue another; End(Player)
  // is true only once, so the skip is reported once.
  core_->LaterIf(0, "show.complete", placementId, [show] { return show->End(FullScreenShow::EndedBy::Player); },
                 [placementId, listener = s.listener] {
                   if (listener) listener->OnShowComplete(placementId, ShowCompletion::Skipped);
                 });
  return true;
}

void SecondaryNetwork::SetMetaData(const SecondaryMetaData& meta) {
  core_->Request("metadata", meta.category);
  std::lock_guard lock(mutex_);
  // Appended, not merged: setting one category twice keeps both objects, in call order.
  meta_.push_back(meta);
}

std::vector<SecondaryMetaData> SecondaryNetwork::metaData() const {
  std::lock_guard lock(mutex_);
  return meta_;
}

}  // namespace ish::ads
