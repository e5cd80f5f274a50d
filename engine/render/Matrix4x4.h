#pragma once
// Column-major 4 x 4 matrices (the layout OpenGL loads directly), for placing meshes: a
// transform's local-to-world matrix, and matrices between objects' spaces.
#include <array>

#include "engine/core/Math.h"

namespace ish {

class Transform;

struct Matrix4x4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
  float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
  const float* data() const { return m.data(); }
  Matrix4x4 operator*(const Matrix4x4& o) const;
  bool operator==(const Matrix4x4&) const = default;

  Vec3 MultiplyPoint(Vec3 p) const;   // affine: the bottom row is taken as 0 0 0 1
  Vec3 MultiplyVector(Vec3 v) const;  // no translation
  // The inverse of an affine matrix (identity when it is singular).
  Matrix4x4 Inverse() const;
  // The inverse transpose of the upper 3 x 3, which carries normals under non-uniform scale.
  Matrix4x4 NormalMatrix() const;

  static Matrix4x4 Identity() { return {}; }
  // Translation * rotation * scale.
  static Matrix4x4 TRS(Vec3 position, Quat rotation, Vec3 scale);
};

// The object's local-to-world matrix (parents' scales compose exactly, skew included).
Matrix4x4 LocalToWorldMatrix(const Transform& t);
Matrix4x4 WorldToLocalMatrix(const Transform& t);

}  // namespace ish
