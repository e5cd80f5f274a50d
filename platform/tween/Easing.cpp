/*
 * Translates ease and loop names to enum values and back, and evaluates an ease curve between two
 * values. One table serves both directions for eases: looking up a name scans it, while NameOf
 * indexes it by enum value. Ease does not use the table; it picks the matching tweeny curve in a
 * switch, so a new curve has to be added in both places.
 */
#include "platform/tween/Easing.h"

#include <tweeny/easing.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace ish {

namespace {
// Each row must sit at the index equal to its enum value, or NameOf returns another curve's name.
// The size must match the rows too: a spare slot would hold a null name, which SameName would read
// through.
constexpr std::array<std::pair<EaseType, const char*>, 31> kEases{{
    {EaseType::linear, "linear"},
    {EaseType::easeInQuad, "easeInQuad"}, {EaseType::easeOutQuad, "easeOutQuad"}, {EaseType::easeInOutQuad, "easeInOutQuad"},
    {EaseType::easeInCubic, "easeInCubic"}, {EaseType::easeOutCubic, "easeOutCubic"}, {EaseType::easeInOutCubic, "easeInOutCubic"},
    {EaseType::easeInQuart, "easeInQuart"}, {EaseType::easeOutQuart, "easeOutQuart"}, {EaseType::easeInOutQuart, "easeInOutQuart"},
    {EaseType::easeInQuint, "easeInQuint"}, {EaseType::easeOutQuint, "easeOutQuint"}, {EaseType::easeInOutQuint, "easeInOutQuint"},
    {EaseType::easeInSine, "easeInSine"}, {EaseType::easeOutSine, "easeOutSine"}, {EaseType::easeInOutSine, "easeInOutSine"},
    {EaseType::easeInExpo, "easeInExpo"}, {EaseType::easeOutExpo, "easeOutExpo"}, {EaseType::easeInOutExpo, "easeInOutExpo"},
    {EaseType::easeInCirc, "easeInCirc"}, {EaseType::easeOutCirc, "easeOutCirc"}, {EaseType::easeInOutCirc, "easeInOutCirc"},
    {EaseType::easeInBounce, "easeInBounce"}, {EaseType::easeOutBounce, "easeOutBounce"}, {EaseType::easeInOutBounce, "easeInOutBounce"},
    {EaseType::easeInBack, "easeInBack"}, {EaseType::easeOutBack, "easeOutBack"}, {EaseType::easeInOutBack, "easeInOutBack"},
    {EaseType::easeInElastic, "easeInElastic"}, {EaseType::easeOutElastic, "easeOutElastic"}, {EaseType::easeInOutElastic, "easeInOutElastic"},
}};

// Names match without regard to case ("easeoutelastic" is the same curve).
bool SameName(const std::string& a, const char* b) {
  size_t i = 0;
  // The casts matter because tolower is undefined for negative values, which a plain char can
  // hold.
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  // Both must end together: "ease" against "easeInQuad" leaves the loop at i = 4 with 'I' still to
  // come, so it is no match.
  return i == a.size() && !b[i];
}
}  // namespace

// A name not in the table, the empty one included, gives nullopt, leaving the choice of a default
// to the caller.
std::optional<EaseType> EaseTypeNamed(const std::string& name) {
  for (auto& [e, n] : kEases)
    if (SameName(name, n)) return e;
  return std::nullopt;
}

// Compares against NameOf, so the spellings live in one place; "PINGPONG" finds pingPong.
std::optional<LoopType> LoopTypeNamed(const std::string& name) {
  for (LoopType l : {LoopType::none, LoopType::loop, LoopType::pingPong})
    if (SameName(name, NameOf(l))) return l;
  return std::nullopt;
}

// Unchecked index: `e` must be one of the table's values, not an arbitrary integer cast to the
// enum.
const char* NameOf(EaseType e) { return kEases[static_cast<size_t>(e)].second; }

const char* NameOf(LoopType l) {
  switch (l) {
    case LoopType::none: return "none";
    case LoopType::loop: return "loop";
    case LoopType::pingPong: return "pingPong";
  }
  // Reached only by a value outside the three named ones.
  return "none";
}

// Gives the value at fraction `t` of the way, not at a time in seconds: linear with t = 0.25 from
// 10 to 20 gives 12.5. `from` may be greater than `to`.
float Ease(EaseType e, float t, float from, float to) {
  using E = tweeny::easing;
  // Holds the ends: a last step that lands on t = 1.08 counts as 1 and does not run past the
  // curve.
  t = std::clamp(t, 0.0f, 1.0f);
  // With no default case, compilers can warn when an enum value has no curve here.
  switch (e) {
    case EaseType::linear: return E::linear.run(t, from, to);
    case EaseType::easeInQuad: return E::quadraticIn.run(t, from, to);
    case EaseType::easeOutQuad: return E::quadraticOut.run(t, from, to);
    case EaseType::easeInOutQuad: return E::quadraticInOut.run(t, from, to);
    case EaseType::easeInCubic: return E::cubicIn.run(t, from, to);
    case EaseType::easeOutCubic: return E::cubicOut.run(t, from, to);
    case EaseType::easeInOutCubic: return E::cubicInOut.run(t, from, to);
    case EaseType::easeInQuart: return E::quarticIn.run(t, from, to);
    case EaseType::easeOutQuart: return E::quarticOut.run(t, from, to);
    case EaseType::easeInOutQuart: return E::quarticInOut.run(t, from, to);
    case EaseType::easeInQuint: return E::quinticIn.run(t, from, to);
    case EaseType::easeOutQuint: return E::quinticOut.run(t, from, to);
    case EaseType::easeInOutQuint: return E::quinticInOut.run(t, from, to);
    case EaseType::easeInSine: return E::sinusoidalIn.run(t, from, to);
    case EaseType::easeOutSine: return E::sinusoidalOut.run(t, from, to);
    case EaseType::easeInOutSine: return E::sinusoidalInOut.run(t, from, to);
    case EaseType::easeInExpo: return E::exponentialIn.run(t, from, to);
    case EaseType::easeOutExpo: return E::exponentialOut.run(t, from, to);
    case EaseType::easeInOutExpo: return E::exponentialInOut.run(t, from, to);
    case EaseType::easeInCirc: return E::circularIn.run(t, from, to);
    case EaseType::easeOutCirc: return E::circularOut.run(t, from, to);
    case EaseType::easeInOutCirc: return E::circularInOut.run(t, from, to);
    case EaseType::easeInBounce: return E::bounceIn.run(t, from, to);
    case EaseType::easeOutBounce: return E::bounceOut.run(t, from, to);
    case EaseType::easeInOutBounce: return E::bounceInOut.run(t, from, to);
    // Clamping `t` does not bound the result: the back and elastic curves swing outside the range
    // on their way. From 0 to 10, easeOutBack rises above 10 before it settles, so callers must
    // bear values beyond either end.
    case EaseType::easeInBack: return E::backIn.run(t, from, to);
    case EaseType::easeOutBack: return E::backOut.run(t, from, to);
    case EaseType::easeInOutBack: return E::backInOut.run(t, from, to);
    case EaseType::easeInElastic: return E::elasticIn.run(t, from, to);
    case EaseType::easeOutElastic: return E::elasticOut.run(t, from, to);
    case EaseType::easeInOutElastic: return E::elasticInOut.run(t, from, to);
  }
  // A value matching no case jumps straight to the end value, whatever `t` is.
  return to;
}

}  // namespace ish
