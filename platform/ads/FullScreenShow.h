#pragma once
// One showing of a full-screen ad (interstitial or rewarded video). It ends once: by its time
// running out, or by the player pressing its close button (or a video's skip) once that
// button is shown. Whichever comes first ends it; the other is then dropped, so a closed
// callback never comes twice and a skipped video never pays.
#include <atomic>

namespace ish::ads {

class FullScreenShow {
 public:
  enum class Kind { Interstitial, Rewarded };
  enum class EndedBy : int { Nobody = 0, Time, Player };

  // Share of the show time after which the close button (interstitial) or skip (video) shows.
  static constexpr double kCloseShownAt = 0.6;
  static constexpr double kSkipShownAt = 0.5;
  static double ButtonShownAfter(Kind kind, double lasts) {
    return lasts * (kind == Kind::Rewarded ? kSkipShownAt : kCloseShownAt);
  }

  FullScreenShow(Kind kind, double openedAt, double lasts) : kind_(kind), openedAt_(openedAt), lasts_(lasts) {}

  Kind kind() const { return kind_; }
  double openedAt() const { return openedAt_; }
  double lasts() const { return lasts_; }
  bool ended() const { return endedBy() != EndedBy::Nobody; }
  EndedBy endedBy() const { return static_cast<EndedBy>(by_.load()); }
  // The player can press close (or skip) at `now`.
  bool ButtonShown(double now) const { return !ended() && now - openedAt_ >= ButtonShownAfter(kind_, lasts_); }

  // Claims the end for `by`. True when this call ended it; a later report of the same end
  // (a network that reports a finished show twice) is true again for Time, never for Player.
  bool End(EndedBy by) {
    int expected = 0;
    if (by_.compare_exchange_strong(expected, static_cast<int>(by))) return true;
    return by == EndedBy::Time && expected == static_cast<int>(EndedBy::Time);
  }

 private:
  Kind kind_;
  double openedAt_, lasts_;
  std::atomic<int> by_{0};
};

}  // namespace ish::ads
