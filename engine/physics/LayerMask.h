#pragma once
// Object layers 0..31 and masks of them. In scene data a mask is a plain integer of bits or a
// record {"value": bits}.
#include <string>

#include "engine/core/Reflection.h"

namespace ish {

struct LayerMask {
  int value = -1;  ///< bit n set: layer n included; default every layer

  static constexpr int kEverything = -1;
  static constexpr LayerMask Layer(int layer) { return LayerMask{1 << layer}; }
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(value) >> layer) & 1u);
  }
  constexpr bool operator==(const LayerMask&) const = default;
};

template <>
struct FieldTraits<LayerMask> {
  static constexpr bool kHasRefs = false;
  static std::string Name() { return "LayerMask"; }
  static Json ToJson(const LayerMask& m, const RefContext*) { return m.value; }
  static std::string FromJson(LayerMask& m, const Json& j, RefContext&) {
    const Json* v = &j;
    if (j.is_object()) {
      auto it = j.find("value");
      if (it == j.end()) return "layer mask record has no \"value\"";
      v = &*it;
    }
    if (!v->is_number_integer()) return detail::WrongType("integer layer bits", *v);
    m.value = static_cast<int>(v->get<long long>());
    return {};
  }
};

}  // namespace ish
