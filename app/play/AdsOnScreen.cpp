/*
 * Gathers the running ads into a flat list, draws that list and the current toast through an
 * OverlayPainter, and tests clicks against the same list. Nothing about ads is kept between calls,
 * while toasts carry a queue and a start time from one Update to the next. Drawing and clicking
 * share AdButtonRect, so both must get the same width, height and scale or the visible button and
 * its hit area drift apart. Coordinates are pixels with y growing upwards.
 */
#include "app/play/AdsOnScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/render/window/GlWindow.h"
#include "platform/ads/AdNetworks.h"
#include "platform/ads/FullScreenAds.h"
#include "platform/device/ToastSink.h"

namespace ish {

// Banners are asked of the primary network only. Their times stay 0, which is harmless because
// buttonShown() rules banners out by kind first.
std::vector<AdOnScreen> AdsOnScreen(Engine& e) {
  std::vector<AdOnScreen> out;
  ads::AdNetworks& nets = ads::AdNetworks::Of(e);
  for (const auto& b : nets.primary().VisibleBanners())
    out.push_back({AdOnScreen::Kind::Banner, "primary", b->unitId(), static_cast<int>(b->position()), 0, 0, 0});
  for (const ads::FullScreenAd& f : ads::FullScreenAdsNow(nets)) {
    const auto kind = f.kind == ads::FullScreenShow::Kind::Rewarded ? AdOnScreen::Kind::Rewarded : AdOnScreen::Kind::Interstitial;
    out.push_back({kind, f.network, f.unit, 0, f.shownFor, f.lasts, f.buttonAfter});
  }
  return out;
}

// seen_ counts the sink's toasts already queued, so each call copies only those after it. With a
// short and a long toast both taken at 10 s, the first goes at 12 s and the second at 15.5 s.
void ToastsOnScreen::Update(const ToastSink& sink, double now) {
  std::vector<Toast> all = sink.All();
  for (size_t i = seen_; i < all.size(); ++i) queue_.push_back({all[i].text, all[i].isLong ? kLongSeconds : kShortSeconds});
  seen_ = all.size();
  if (queue_.empty()) return;
  // A negative start time means no toast is showing, so `now` must not be negative.
  if (shownSince_ < 0) shownSince_ = now;
  while (!queue_.empty() && now - shownSince_ >= queue_.front().seconds) {
    // Advances by the toast's own duration, not to `now`, so a late call does not lengthen the
    // next toast; after a long gap several may expire in one call.
    shownSince_ += queue_.front().seconds;
    queue_.erase(queue_.begin());
  }
  // Without this reset, a toast posted after a quiet spell would be timed from the old start and
  // could vanish unseen.
  if (queue_.empty()) shownSince_ = -1;
}

// Points into the queue, so the result holds only until the next Update.
const std::string* ToastsOnScreen::current() const { return queue_.empty() ? nullptr : &queue_.front().text; }

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInk{0.1f, 0.1f, 0.12f, 1};

std::string NetworkTitle(const std::string& network) {
  return network == "primary" ? "Primary ad network" : "Secondary ad network";
}

void DrawBanner(OverlayPainter& p, const AdOnScreen& a, float s) {
  const UiRect r = BannerRect(a.position, static_cast<float>(p.width()), static_cast<float>(p.height()), s);
  const float x = r.min.x, y = r.min.y, w = r.size.x, h = r.size.y;
  p.Rect(r, Color{0.97f, 0.97f, 0.95f, 1});
  p.Rect({{x, y + h - 2 * s}, {w, 2 * s}}, Color{0.95f, 0.6f, 0.1f, 1});
  UiRect badge{{x + 6 * s, y + h - 18 * s}, {22 * s, 13 * s}};
  p.Rect(badge, Color{0.95f, 0.6f, 0.1f, 1});
  p.Text("Ad", badge, 10 * s, kInk);
  p.Text("Test ad: " + NetworkTitle(a.network), {{x + 30 * s, y + 22 * s}, {w - 36 * s, 22 * s}}, 15 * s, kInk);
  p.Text(a.unit, {{x + 30 * s, y + 4 * s}, {w - 36 * s, 18 * s}}, 11 * s, Color{0.25f, 0.25f, 0.3f, 1});
}

void DrawFullScreen(OverlayPainter& p, const AdOnScreen& a, float s) {
  const float W = static_cast<float>(p.width()), H = static_cast<float>(p.height());
  const bool rewarded = a.kind == AdOnScreen::Kind::Rewarded;
  p.Rect({{0, 0}, {W, H}}, rewarded ? Color{0.07f, 0.1f, 0.2f, 1} : Color{0.12f, 0.08f, 0.16f, 1});
  // A card with a picture stand-in, as a test ad shows.
  UiRect card{{W * 0.2f, H * 0.2f}, {W * 0.6f, H * 0.6f}};
  p.RoundRect(card, Color{0.96f, 0.96f, 0.98f, 1}, 18 * s);
  // With y upwards, the card reads from the bottom: unit, network title from 20% of its height,
  // then the picture from 38% to 88%.
  UiRect art{{card.min.x + 20 * s, card.min.y + card.size.y * 0.38f}, {card.size.x - 40 * s, card.size.y * 0.5f}};
  p.RoundRect(art, rewarded ? Color{0.2f, 0.45f, 0.85f, 1} : Color{0.55f, 0.25f, 0.7f, 1}, 12 * s);
  p.Text(rewarded ? "Rewarded video" : "Interstitial", art, 34 * s, kWhite);
  p.Text("Test ad: " + NetworkTitle(a.network), {{card.min.x, card.min.y + card.size.y * 0.2f}, {card.size.x, 40 * s}}, 24 * s, kInk);
  p.Text(a.unit, {{card.min.x, card.min.y + 12 * s}, {card.size.x, 30 * s}}, 16 * s, Color{0.3f, 0.3f, 0.36f, 1});
  // Stops at 0 when an ad outstays its time. Rounding up below makes 4.2 s left read as 5, and 0
  // appears only once the time has run out.
  const double left = std::max(0.0, a.lasts - a.shownFor);
  char line[64];
  const float corner = 44 * s;
  // Spans W - 264s to W - 64s, leaving 16s before the interstitial's close button at W - 48s.
  UiRect top{{W - corner - 220 * s, H - corner - 8 * s}, {200 * s, 32 * s}};
  std::snprintf(line, sizeof line, rewarded ? "Reward in %d s" : "Closes in %d s", static_cast<int>(std::ceil(left)));
  p.RoundRect(top, Color{0, 0, 0, 0.7f}, 8 * s);
  p.Text(line, top, 18 * s, kWhite);
  if (!a.buttonShown()) return;
  const UiRect button = AdButtonRect(a.kind, W, H, s);
  if (rewarded) {
    p.RoundRect(button, Color{0, 0, 0, 0.8f}, 8 * s);
    p.Text("Skip >", button, 18 * s, kWhite);
  } else {
    // The button is square, so a radius of half its height makes it a circle.
    p.RoundRect(button, Color{0, 0, 0, 0.8f}, button.size.y / 2);
    p.Text("X", button, 20 * s, kWhite);
  }
}

}  // namespace

// A 1280 x 720 screen gives 2, in either orientation.
float AdScale(float W, float H) { return std::min(W, H) / 360.0f; }

// At 1280 x 720 and scale 2 a banner is 640 x 100, so position 0 puts its corner at (320, 620).
// Unlisted positions land in the centre.
UiRect BannerRect(int position, float W, float H, float s) {
  // A standard banner: 320 x 50 density points.
  const float w = 320 * s, h = 50 * s;
  float x = (W - w) / 2, y = 0;
  switch (position) {
    case 0: y = H - h; break;         // top
    case 1: y = 0; break;             // bottom
    case 2: x = 0; y = H - h; break;  // top left
    case 3: x = W - w; y = H - h; break;
    case 4: x = 0; y = 0; break;      // bottom left
    case 5: x = W - w; y = 0; break;
    default: y = (H - h) / 2; break;  // centre
  }
  return {{x, y}, {w, h}};
}

// The skip button sits at the bottom right and the close button at the top right.
UiRect AdButtonRect(AdOnScreen::Kind kind, float W, float H, float s) {
  const float corner = 44 * s;
  if (kind == AdOnScreen::Kind::Rewarded) return {{W - corner - 100 * s, 24 * s}, {110 * s, 40 * s}};
  return {{W - corner - 4 * s, H - corner - 8 * s}, {corner - 8 * s, corner - 8 * s}};
}

bool ClickOnAds(Engine& e, Vec2 pixel, float W, float H, float s) {
  const std::vector<AdOnScreen> ads = AdsOnScreen(e);
  // The list runs in opening order, so the last full-screen entry is the one on top. Banners never
  // claim a click.
  const AdOnScreen* top = nullptr;
  for (const AdOnScreen& a : ads)
    if (a.kind != AdOnScreen::Kind::Banner) top = &a;
  if (!top) return false;
  // A click that misses the button, or comes before it shows, is still swallowed by the return
  // below.
  if (top->buttonShown() && AdButtonRect(top->kind, W, H, s).Contains(pixel)) ads::CloseTopFullScreenAd(ads::AdNetworks::Of(e));
  return true;
}

namespace {

// A toast: a dark grey pill low on the screen, white text, as the phone draws it.
void DrawToast(OverlayPainter& p, const std::string& text, float s) {
  const float W = static_cast<float>(p.width());
  const float px = 18 * s;
  const float maxW = W * 0.8f;
  // The pill takes at most 80% of the width, including 20s of padding on each side. At W = 1280
  // and s = 2 text is capped at 944, so a 2000-pixel text counts as 3 lines and the pill is 184.4
  // high. The floors of 1 keep an empty text from dividing by zero or losing its line.
  const float tw = std::min(p.TextWidth(text, px), maxW - 40 * s);
  const int lines = static_cast<int>(std::ceil(p.TextWidth(text, px) / std::max(tw, 1.0f)));
  const float h = (static_cast<float>(std::max(lines, 1)) * px * 1.3f) + 22 * s;
  UiRect r{{(W - tw - 40 * s) / 2, 70 * s}, {tw + 40 * s, h}};
  p.RoundRect(r, Color{0.2f, 0.2f, 0.2f, 0.92f}, std::min(h / 2, 24 * s));
  p.Text(text, {{r.min.x + 20 * s, r.min.y}, {tw, h}}, px, kWhite);
}

}  // namespace

// Separate passes keep full-screen ads above banners whatever the list's order; the toast goes
// last, over both.
void DrawAdsAndToast(OverlayPainter& p, const std::vector<AdOnScreen>& ads, const std::string* toast, float s) {
  for (const AdOnScreen& a : ads)
    if (a.kind == AdOnScreen::Kind::Banner) DrawBanner(p, a, s);
  for (const AdOnScreen& a : ads)
    if (a.kind != AdOnScreen::Kind::Banner) DrawFullScreen(p, a, s);
  if (toast) DrawToast(p, *toast, s);
}

}  // namespace ish
