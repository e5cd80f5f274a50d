#pragma once
// The full-screen ads on the device's screen now, from both networks, and the player's hand on
// them: the close button (an interstitial's), the skip (a video's) and Android's back key.
#include <string>
#include <vector>

#include "platform/ads/FullScreenShow.h"

namespace ish::ads {

class AdNetworks;

struct FullScreenAd {
  std::string network;  ///< "primary" or "secondary"
  std::string unit;
  FullScreenShow::Kind kind = FullScreenShow::Kind::Interstitial;
  double shownFor = 0;     ///< seconds since it opened
  double lasts = 0;        ///< its show time
  double buttonAfter = 0;  ///< seconds from opening until its close (or skip) button shows
  bool buttonShown() const { return shownFor >= buttonAfter; }
};

// Oldest first: the last one is on top.
std::vector<FullScreenAd> FullScreenAdsNow(AdNetworks& n);

// Presses the close (or skip) button of the ad on top. Empty when pressed (the closed
// callbacks follow on the network's thread); otherwise why not, and nothing happens.
std::string CloseTopFullScreenAd(AdNetworks& n, FullScreenAd* closed = nullptr);

// Android's back key while a full-screen ad is up belongs to the ad: it closes it once its
// close (or skip) button shows, and does nothing before. True when an ad took the key.
bool BackOnFullScreenAd(AdNetworks& n);

}  // namespace ish::ads
