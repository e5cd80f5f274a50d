/*
 * Builds the matrices that place objects, undo a camera's pose and project the view. They act on
 * column vectors, with the translation in the last column, so in a product the right-hand matrix
 * applies first. The builders write only some entries and need a fresh Mat4 to be the identity.
 */
#include "engine/render/window/Mat4.h"

#include <cmath>

namespace ish::gl {

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(i, k) * o.at(k, j);
      r.at(i, j) = s;
    }
  return r;
}

namespace {
Mat4 Rotation(Quat q) {
  q = q.Normalized();
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  Mat4 r;
  r.at(0, 0) = 1 - 2 * (y * y + z * z);
  r.at(0, 1) = 2 * (x * y - z * w);
  r.at(0, 2) = 2 * (x * z + y * w);
  r.at(1, 0) = 2 * (x * y + z * w);
  r.at(1, 1) = 1 - 2 * (x * x + z * z);
  r.at(1, 2) = 2 * (y * z - x * w);
  r.at(2, 0) = 2 * (x * z - y * w);
  r.at(2, 1) = 2 * (y * z + x * w);
  r.at(2, 2) = 1 - 2 * (x * x + y * y);
  return r;
}
}  // namespace

Mat4 Trs(Vec3 p, Quat q, Vec3 s) {
  Mat4 r = Rotation(q);
  const float sc[3] = {s.x, s.y, s.z};
  // Scaling the columns makes the scale act before the rotation.
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row) r.at(row, c) *= sc[c];
  r.at(0, 3) = p.x;
  r.at(1, 3) = p.y;
  r.at(2, 3) = p.z;
  return r;
}

// The inverse of a rotation is its transpose, and the position is turned by it and negated. This
// holds only without scale.
Mat4 InverseRigid(Vec3 p, Quat q) {
  Mat4 rot = Rotation(q), r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.at(i, j) = rot.at(j, i);
  for (int i = 0; i < 3; ++i) r.at(i, 3) = -(r.at(i, 0) * p.x + r.at(i, 1) * p.y + r.at(i, 2) * p.z);
  return r;
}

// The view looks down -z. With n = 1 and f = 3 the depth terms are -2 and -3, so z = -1 maps to -1
// and z = -3 to 1. n and f must differ, and aspect must not be 0.
Mat4 Perspective(float fovY, float aspect, float n, float f) {
  const float t = 1.0f / std::tan(fovY * kDeg2Rad * 0.5f);
  Mat4 r;
  r.at(0, 0) = t / aspect;
  r.at(1, 1) = t;
  r.at(2, 2) = (f + n) / (n - f);
  r.at(2, 3) = 2 * f * n / (n - f);
  r.at(3, 2) = -1;
  r.at(3, 3) = 0;
  return r;
}

}  // namespace ish::gl
