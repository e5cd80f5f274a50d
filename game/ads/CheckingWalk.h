#pragma once
// The checking walk the two full-screen formats share: from the first entry, one frame per
// entry whose handler reports nothing loaded, no wait past one whose network object denies
// having an ad; the first confirmed entry is shown and its loaded flag consumed. Whatever
// comes after (toasts, new requests) is the caller's.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/ads/PrimaryAdsIds_Multiple.h"
#include "platform/ads/PrimaryInterstitial.h"
#include "platform/ads/PrimaryRewardedVideo.h"

namespace ish::walks {

struct InterstitialEntry {
  static bool& Loaded(Dec_PrimaryInterstialIds& e) { return e.interstialCallBacksHandler.isInterstitialLoaded; }
  static ads::PrimaryInterstitial* Object(Dec_PrimaryInterstialIds& e) { return e.interstitial.get(); }
};

struct RewardedEntry {
  static bool& Loaded(Dec_PrimaryRewardedIds& e) { return e.rewardedCallBacksHandler.isRewardedAdLoaded; }
  static ads::PrimaryRewardedVideo* Object(Dec_PrimaryRewardedIds& e) { return e.rewardBasedVideo.get(); }
};

// True when some entry's handler reports loaded and its object confirms.
template <class Access, class Entry>
bool AnyConfirmed(std::vector<Entry>& list) {
  for (Entry& e : list)
    if (Access::Loaded(e) && Access::Object(e) && Access::Object(e)->IsLoaded()) return true;
  return false;
}

// `shown` ends as the index of the entry shown, or the list's length when none was.
template <class Access, class Entry>
Routine Checking(std::vector<Entry>& list, std::function<void(size_t)> passing, size_t& shown) {
  for (size_t i = 0;; ++i) {
    if (i >= list.size()) {
      shown = list.size();
      co_return;
    }
    if (!Access::Loaded(list[i])) {
      passing(i);
      co_await NextFrame();
      continue;
    }
    auto* object = Access::Object(list[i]);
    if (!object || !object->IsLoaded()) continue;
    object->Show();
    Access::Loaded(list[i]) = false;
    shown = i;
    co_return;
  }
}

}  // namespace ish::walks
