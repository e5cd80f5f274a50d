#pragma once
// Numbers from data that only make sense in a range. They read and convert like a float, and
// a value out of range is refused when the file loads (the loader names file, object and field).
#include <string>

#include "engine/core/Reflection.h"

namespace ish {

enum class Bound { AboveZero, ZeroOrMore };

template <Bound B>
struct CheckedFloat {
  float value = 0;
  CheckedFloat() = default;
  CheckedFloat(float v) : value(v) {}
  operator float() const { return value; }
  static bool Accepts(float v) { return B == Bound::AboveZero ? v > 0 : v >= 0; }
  static const char* Rule() { return B == Bound::AboveZero ? "must be above 0" : "must be 0 or more"; }
};

using PositiveFloat = CheckedFloat<Bound::AboveZero>;     // rates, lifetimes, ranges
using NonNegativeFloat = CheckedFloat<Bound::ZeroOrMore>;  // spreads, radii, forces

template <Bound B>
struct FieldTraits<CheckedFloat<B>> {
  static constexpr bool kHasRefs = false;
  static std::string Name() { return "float"; }
  static Json ToJson(const CheckedFloat<B>& v, const RefContext*) { return v.value; }
  static std::string FromJson(CheckedFloat<B>& v, const Json& j, RefContext&) {
    if (!j.is_number()) return detail::WrongType("number", j);
    float f = static_cast<float>(j.get<double>());
    if (!CheckedFloat<B>::Accepts(f)) return std::string(CheckedFloat<B>::Rule()) + ", got " + j.dump();
    v.value = f;
    return {};
  }
};

}  // namespace ish
