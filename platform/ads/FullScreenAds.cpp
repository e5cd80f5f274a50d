/*
 * Lists the ads on screen across both networks and closes the top one. FullScreenAdsNow takes a
 * fresh snapshot on each call, timing every ad against its own network's clock.
 * CloseTopFullScreenAd picks from that snapshot and asks the owning network to close the ad;
 * BackOnFullScreenAd uses both and reports whether an ad was there to take the key press.
 */
#include "platform/ads/FullScreenAds.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/AdNetworks.h"

namespace ish::ads {

namespace {
FullScreenAd Describe(const char* network, const std::string& unit, const FullScreenShow& s, double now) {
  // Clamped at 0 because an ad may open after `now` was read.
  return {network, unit, s.kind(), std::max(0.0, now - s.openedAt()), s.lasts(), FullScreenShow::ButtonShownAfter(s.kind(), s.lasts())};
}
}  // namespace

std::vector<FullScreenAd> FullScreenAdsNow(AdNetworks& n) {
  std::vector<FullScreenAd> out;
  const double primaryNow = n.primary().core().delivery().Now();
  for (const auto& i : n.primary().ShowingInterstitials())
    if (auto s = i->show()) out.push_back(Describe("primary", i->unitId(), *s, primaryNow));
  if (auto s = n.primary().RewardedVideo()->show()) out.push_back(Describe("primary", n.primary().RewardedVideo()->shownUnit(), *s, primaryNow));
  const double secondaryNow = n.secondary().core().delivery().Now();
  for (const std::string& p : n.secondary().ShowingPlacements())
    if (auto s = n.secondary().show(p)) out.push_back(Describe("secondary", p, *s, secondaryNow));
  // Longest shown first, so the ad opened last ends up at the back, which counts as the top. Equal
  // times keep the order of gathering, primary before secondary.
  std::stable_sort(out.begin(), out.end(), [](const FullScreenAd& a, const FullScreenAd& b) { return a.shownFor > b.shownFor; });
  return out;
}

std::string CloseTopFullScreenAd(AdNetworks& n, FullScreenAd* closed) {
  const std::vector<FullScreenAd> ads = FullScreenAdsNow(n);
  if (ads.empty()) return "no full-screen ad is on screen";
  const FullScreenAd& top = ads.back();
  const bool video = top.kind == FullScreenShow::Kind::Rewarded;
  if (!top.buttonShown()) {
    // Rounded up to whole seconds: a button due at 5 with 2.3 shown leaves 2.7, told as 3. The
    // minimum of 1 avoids promising 0 s while the button is still hidden.
    const int wait = static_cast<int>(std::ceil(top.buttonAfter - top.shownFor));
    return std::string(video ? "skip" : "the close button") + " shows in " + std::to_string(std::max(wait, 1)) + " s";
  }
  bool done = false;
  if (top.network == "secondary") {
    done = n.secondary().Close(top.unit);
  } else if (video) {
    done = n.primary().RewardedVideo()->Skip();
  } else {
    // Matching the id is not enough: the search goes on until a matching ad accepts Close.
    for (const auto& i : n.primary().ShowingInterstitials())
      if (i->unitId() == top.unit && i->Close()) {
        done = true;
        break;
      }
  }
  // The snapshot may be out of date by now; `closed` is left untouched in that case.
  if (!done) return "the ad closed meanwhile";
  if (closed) *closed = top;
  return {};
}

bool BackOnFullScreenAd(AdNetworks& n) {
  if (FullScreenAdsNow(n).empty()) return false;
  CloseTopFullScreenAd(n);  // before its button shows, back does nothing
  return true;
}

}  // namespace ish::ads
