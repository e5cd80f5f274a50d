/*
 * Passes the secondary network's callbacks on to the ad manager as deferred calls. Each override
 * packs its arguments into a function and gives it to Post, which queues it on the engine's main
 * thread; the manager is not touched inside the callback itself.
 */
#include "game/ads/SecondaryListener.h"

#include "engine/core/Engine.h"
#include "game/ads/MediatedAds_Multiple.h"

namespace ish {

// The engine is kept as a plain pointer and must outlive this listener, while the manager is kept
// as a handle that may go empty.
SecondaryListener::SecondaryListener(Engine& engine, MediatedAds_Multiple& manager)
    : engine_(&engine), manager_(&manager) {}

// The task captures a copy of the handle rather than `this`, so it does not need the listener when
// it runs. The handle is resolved only then, and a vanished manager drops the call.
void SecondaryListener::Post(std::function<void(MediatedAds_Multiple&)> fn) {
  engine_->mainThread().Post([m = manager_, fn = std::move(fn)] {
    if (MediatedAds_Multiple* manager = m.get()) fn(*manager);
  });
}

void SecondaryListener::OnInitializationComplete() {
  Post([](MediatedAds_Multiple& m) { m.OnInitializationComplete(); });
}
void SecondaryListener::OnInitializationFailed(ads::InitError error, const std::string& message) {
  // Capturing by value copies the message; the caller's string may be gone when the task runs.
  Post([=](MediatedAds_Multiple& m) { m.OnInitializationFailed(error, message); });
}
void SecondaryListener::OnAdLoaded(const std::string& placementId) {
  Post([=](MediatedAds_Multiple& m) { m.OnSecondaryAdsAdLoaded(placementId); });
}
void SecondaryListener::OnAdFailedToLoad(const std::string& placementId, ads::LoadError error, const std::string& message) {
  Post([=](MediatedAds_Multiple& m) { m.OnSecondaryAdsFailedToLoad(placementId, error, message); });
}
void SecondaryListener::OnShowFailure(const std::string& placementId, ads::ShowError error, const std::string& message) {
  Post([=](MediatedAds_Multiple& m) { m.OnSecondaryAdsShowFailure(placementId, error, message); });
}
void SecondaryListener::OnShowStart(const std::string& placementId) {
  Post([=](MediatedAds_Multiple& m) { m.OnSecondaryAdsShowStart(placementId); });
}
void SecondaryListener::OnShowClick(const std::string& placementId) {
  Post([=](MediatedAds_Multiple& m) { m.OnSecondaryAdsShowClick(placementId); });
}
void SecondaryListener::OnShowComplete(const std::string& placementId, ads::ShowCompletion state) {
  Post([=](MediatedAds_Multiple& m) { m.OnSecondaryAdsShowComplete(placementId, state); });
}

}  // namespace ish
