#pragma once
#include "engine/core/Math.h"

namespace ish {

// A half-line: points origin + direction * t for t >= 0; direction has length 1.
struct Ray {
  Vec3 origin;
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float t) const { return origin + direction * t; }
};

}  // namespace ish
