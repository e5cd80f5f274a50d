#pragma once
// What a camera can see: six inward planes in world space, tested against axis-aligned boxes.
// A box is kept when any part of it may be in view (boxes near a corner may be kept though
// just outside; none in view is ever dropped).
#include <array>

#include "engine/core/Math.h"
#include "engine/render/Matrix4x4.h"

namespace ish {
class Camera;
}

namespace ish::gl {

struct Aabb {
  Vec3 min, max;
  // The box around this one placed by `m` (its eight corners moved).
  Aabb Transformed(const Matrix4x4& m) const;
  // Grown to hold `o` as well.
  Aabb Union(const Aabb& o) const;
};

class Frustum {
 public:
  // The view of a camera drawn into a picture `aspect` wide per unit of height.
  static Frustum Of(const Camera& cam, float aspect);
  bool Sees(const Aabb& box) const;

 private:
  struct Plane {
    Vec3 normal;  ///< points into the view
    float d = 0;  ///< dot(normal, x) + d >= 0 inside
  };
  std::array<Plane, 6> planes_;
};

// Where a box's shadow can fall: the box and its flattening along the sunlight onto the
// ground (y = 0), for sunlight travelling `travel` (downwards).
Aabb ShadowReach(const Aabb& caster, Vec3 travel);

}  // namespace ish::gl
