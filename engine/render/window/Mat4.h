#pragma once
// Column-major 4 x 4 matrices in the layout OpenGL loads directly.
#include <array>

#include "engine/core/Math.h"

namespace ish::gl {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
  float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
  Mat4 operator*(const Mat4& o) const;
  const float* data() const { return m.data(); }
};

// Translation * rotation * scale.
Mat4 Trs(Vec3 position, Quat rotation, Vec3 scale);
// The inverse of a rigid placement (translation * rotation).
Mat4 InverseRigid(Vec3 position, Quat rotation);
// Vertical field of view in degrees.
Mat4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ);

}  // namespace ish::gl
