#pragma once
#include "engine/core/Math.h"

namespace ish {

struct Ray {
  Vec3 origin;
  Vec3 direction;  ///< unit length
  Ray() = default;
  Ray(Vec3 o, Vec3 d) : origin(o), direction(d.Normalized()) {}
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The ray from a camera at `camPos`/`camRot` (vertical field of view in degrees) through a
// pixel of a `screen`-sized view; pixel (0,0) is the bottom-left corner.
Ray ScreenPointToRay(Vec3 camPos, Quat camRot, float fovDegrees, Vec2 screen, Vec2 pixel);

}  // namespace ish
