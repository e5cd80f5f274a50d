// The ad networks' stand-ins: device reachability and how each ad unit answers.
#include "app/console/Session.h"
#include "platform/ads/AdNetworks.h"
#include "platform/ads/FullScreenAds.h"

namespace ish::console {

namespace {
// Turns the net and ads commands into calls on the AdNetworks that belongs to the session's
// engine. Net flips reachability; Ads picks a branch by its first word, where set takes further
// text and every other form stands alone. The reading branches copy network state into JSON, while
// close and drain act on it. Both handlers read a[0] unchecked and so rely on the minArgs of 1 in
// their Registrar entries.
Reply Net(Session& s, const Args& a) {
  if (a[0] != "on" && a[0] != "off") return Reply::Fail("net: say on or off");
  ads::AdNetworks::Of(s.engine()).SetReachable(a[0] == "on");
  return Reply::Ok({{"net", a[0]}});
}

Json Records(const std::vector<ads::AdRecord>& all) {
  Json out = Json::array();
  for (auto& r : all) out.push_back({{"time", r.time}, {"network", r.network}, {"what", r.what}, {"unit", r.unit}});
  return out;
}

// Every kind other than Rewarded reads as interstitial, so a kind added to the enum would be
// reported under that name until it gets its own.
const char* KindName(ads::FullScreenShow::Kind k) { return k == ads::FullScreenShow::Kind::Rewarded ? "rewarded" : "interstitial"; }

Reply Ads(Session& s, const Args& a) {
  ads::AdNetworks& n = ads::AdNetworks::Of(s.engine());
  const std::string& what = a[0];
  if (what == "set") {
    if (a.size() < 2) return Reply::Fail("ads set: give unit=<id>|* and settings");
    // The text after "set" is handed over whole: for "ads set unit=* fill=0" Apply gets "unit=*
    // fill=0" and does the splitting itself. An empty result means success.
    std::string err = n.settings().Apply(a.RawFrom(1));
    if (!err.empty()) return Reply::Fail("ads set: " + err);
    return Reply::Ok({{"settings", n.settings().Describe()}});
  }
  // set has returned by now, so this holds for unknown words too: "ads foo bar" is told that foo
  // takes no arguments, and only a lone "ads foo" gets the list of forms.
  if (a.size() != 1) return Reply::Fail("ads " + what + ": takes no arguments");
  if (what == "settings") return Reply::Ok({{"settings", n.settings().Describe()}, {"net", n.reachable() ? "on" : "off"}});
  if (what == "requests") return Reply::Ok({{"requests", Records(n.ledger().All())}});
  if (what == "banners") {
    Json out = Json::array();
    for (auto& b : n.primary().VisibleBanners()) out.push_back({{"unit", b->unitId()}, {"position", ads::BannerPositionName(b->position())}});
    return Reply::Ok({{"banners", out}});
  }
  if (what == "fullscreen") {
    Json out = Json::array();
    for (const ads::FullScreenAd& f : ads::FullScreenAdsNow(n))
      out.push_back({{"network", f.network}, {"unit", f.unit}, {"kind", KindName(f.kind)}, {"shownFor", f.shownFor},
                     {"lasts", f.lasts}, {"buttonShown", f.buttonShown()}});
    return Reply::Ok({{"fullscreen", out}});
  }
  if (what == "close") {
    // Filled in by the call below, so the reply can still name the ad once it has been closed.
    ads::FullScreenAd closed;
    if (std::string err = ads::CloseTopFullScreenAd(n, &closed); !err.empty()) return Reply::Fail("ads close: " + err);
    return Reply::Ok({{"network", closed.network}, {"unit", closed.unit}, {"kind", KindName(closed.kind)}});
  }
  if (what == "drain") {
    n.Drain();
    return Reply::Ok();
  }
  return Reply::Fail("ads: unknown " + what + " (set, settings, requests, banners, fullscreen, close, drain)");
}

const Registrar kNet{{.name = "net", .usage = "net on|off", .summary = "switches the device's internet reachability",
                      .minArgs = 1, .maxArgs = 1, .run = Net}};
const Registrar kAds{{.name = "ads",
                      .usage = "ads set unit=ID|* [fill=0|1] [latency=S] [fail=TEXT] [completion=completed|skipped|unknown] [reports=N] [show=S] | ads settings | ads requests | ads banners | ads fullscreen | ads close | ads drain",
                      .summary = "how the ad networks' stand-ins answer, and what was asked of them",
                      .minArgs = 1, .maxArgs = kAnyCount, .run = Ads}};
}  // namespace

}  // namespace ish::console
