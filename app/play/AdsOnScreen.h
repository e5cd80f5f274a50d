#pragma once
// What the ad networks and the device show over the game, drawn in the window: banners at
// their positions, full-screen ads (interstitials, rewarded videos) with the network's name, a
// countdown and, after part of their time, a close button (a video's skip), and toasts at the
// bottom as the phone shows them. Drawing reads the networks' state and the toast queue; a
// click on a full-screen ad is the ad's, and presses its button when it lands on it.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace ish {

class Engine;
class OverlayPainter;
class ToastSink;

struct AdOnScreen {
  enum class Kind { Banner, Interstitial, Rewarded };
  Kind kind = Kind::Banner;
  std::string network;  ///< "primary" or "secondary"
  std::string unit;
  int position = 0;     ///< banner position (BannerPosition)
  double shownFor = 0;  ///< seconds since a full-screen ad opened
  double lasts = 0;     ///< seconds it stays (its show time)
  double buttonAfter = 0;  ///< seconds from opening until its close (skip) button shows
  bool buttonShown() const { return kind != Kind::Banner && shownFor >= buttonAfter; }
};

// The ads on screen now, banners first, then full-screen ads in the order they opened.
std::vector<AdOnScreen> AdsOnScreen(Engine& e);

class ToastsOnScreen {
 public:
  // Android's display times.
  static constexpr double kShortSeconds = 2.0, kLongSeconds = 3.5;
  // Takes toasts posted since the last call; `now` is real seconds. One toast shows at a time,
  // the next when it has gone.
  void Update(const ToastSink& sink, double now);
  // The toast shown now, or null.
  const std::string* current() const;

 private:
  struct Shown {
    std::string text;
    double seconds = 0;
  };
  std::vector<Shown> queue_;
  size_t seen_ = 0;
  double shownSince_ = -1;
};

// Density points to pixels on a screen of `width` x `height` (a phone's 360-point short side).
float AdScale(float width, float height);
// Where a banner at `position` (BannerPosition) is drawn.
UiRect BannerRect(int position, float width, float height, float uiScale);

// Where a full-screen ad's close button (interstitial) or skip (video) is drawn on a screen of
// `width` x `height` pixels at `uiScale`.
UiRect AdButtonRect(AdOnScreen::Kind kind, float width, float height, float uiScale);

// A click at `pixel` while a full-screen ad is up: presses its button when it lands on it and
// the button shows. True when an ad is up (the click never reaches the game under it).
bool ClickOnAds(Engine& e, Vec2 pixel, float width, float height, float uiScale);

// Draws the ads and the current toast over everything.
void DrawAdsAndToast(OverlayPainter& p, const std::vector<AdOnScreen>& ads, const std::string* toast, float uiScale);

}  // namespace ish
