/*
 * Gives ease curves and loop kinds a name in both directions and lets reflected fields of these
 * two types be stored as text. Loading goes from a JSON string through EaseTypeNamed or
 * LoopTypeNamed to the enum, and saving goes back through NameOf, so a name written by one must be
 * readable by the other.
 */
#pragma once
// Ease curves and loop kinds by the names data and code use ("easeOutElastic", "pingPong").
// The curves themselves come from tweeny.
#include <optional>
#include <string>

#include "engine/core/Reflection.h"

namespace ish {

enum class EaseType {
  linear,
  easeInQuad, easeOutQuad, easeInOutQuad,
  easeInCubic, easeOutCubic, easeInOutCubic,
  easeInQuart, easeOutQuart, easeInOutQuart,
  easeInQuint, easeOutQuint, easeInOutQuint,
  easeInSine, easeOutSine, easeInOutSine,
  easeInExpo, easeOutExpo, easeInOutExpo,
  easeInCirc, easeOutCirc, easeInOutCirc,
  easeInBounce, easeOutBounce, easeInOutBounce,
  easeInBack, easeOutBack, easeInOutBack,
  easeInElastic, easeOutElastic, easeInOutElastic,
};

enum class LoopType { none, loop, pingPong };

// Empty when the name matches no curve, so callers must test the result before using it.
std::optional<EaseType> EaseTypeNamed(const std::string& name);
std::optional<LoopType> LoopTypeNamed(const std::string& name);
const char* NameOf(EaseType e);
const char* NameOf(LoopType l);
// The eased value between `from` and `to` at `t` (0..1 of the run).
float Ease(EaseType e, float t, float from, float to);

template <>
struct FieldTraits<EaseType> {
  static constexpr bool kHasRefs = false;
  static std::string Name() { return "ease type"; }
  static Json ToJson(const EaseType& v, const RefContext*) { return NameOf(v); }
  // Returns an empty string on success, otherwise the reason. `v` is written only once the name is
  // known, so a failed load leaves the old value in place.
  static std::string FromJson(EaseType& v, const Json& j, RefContext&) {
    if (!j.is_string()) return detail::WrongType("ease type name", j);
    auto e = EaseTypeNamed(j.get<std::string>());
    if (!e) return "unknown ease type " + j.dump();
    v = *e;
    return {};
  }
};

template <>
struct FieldTraits<LoopType> {
  static constexpr bool kHasRefs = false;
  static std::string Name() { return "loop type"; }
  static Json ToJson(const LoopType& v, const RefContext*) { return NameOf(v); }
  // Both messages list the loop names by hand, so a new LoopType has to be added to them as well.
  static std::string FromJson(LoopType& v, const Json& j, RefContext&) {
    if (!j.is_string()) return detail::WrongType("loop type name (none, loop, pingPong)", j);
    auto l = LoopTypeNamed(j.get<std::string>());
    if (!l) return "unknown loop type " + j.dump() + " (none, loop, pingPong)";
    v = *l;
    return {};
  }
};

}  // namespace ish
