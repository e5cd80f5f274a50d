/*
 * Affine matrix arithmetic for placing objects: products, inverses, normal matrices and the chain
 * of parent transforms. Inverse and NormalMatrix both rest on Invert3, and both fall back to
 * identity when it reports a singular matrix.
 */
#include "engine/render/Matrix4x4.h"

#include "engine/core/GameObject.h"

namespace ish {

// In the product the right-hand matrix acts first: (a * b) applied to p is a applied to (b applied
// to p).
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
      r.at(row, c) = s;
    }
  return r;
}

Vec3 Matrix4x4::MultiplyPoint(Vec3 p) const {
  return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
          at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
          at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Vec3 Matrix4x4::MultiplyVector(Vec3 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

namespace {
// Inverse of the upper 3 x 3 into `out` (rows/cols 0..2); false when singular.
bool Invert3(const Matrix4x4& a, Matrix4x4& out) {
  auto e = [&](int r, int c) { return a.at(r, c); };
  // Cofactors of the first row, used for the determinant and again as the first column of the
  // inverse. For a diagonal of 2, 4, 5: c00 is 20, det is 40, and out(0, 0) becomes 20 / 40 = 0.5.
  float c00 = e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1), c01 = e(1, 2) * e(2, 0) - e(1, 0) * e(2, 2),
        c02 = e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0);
  float det = e(0, 0) * c00 + e(0, 1) * c01 + e(0, 2) * c02;
  // The limit is absolute, so very small scales count as singular too: a uniform scale of 0.00001
  // has a determinant of about 1e-15.
  if (std::fabs(det) < 1e-12f) return false;
  float k = 1 / det;
  out.at(0, 0) = c00 * k;
  out.at(0, 1) = (e(0, 2) * e(2, 1) - e(0, 1) * e(2, 2)) * k;
  out.at(0, 2) = (e(0, 1) * e(1, 2) - e(0, 2) * e(1, 1)) * k;
  out.at(1, 0) = c01 * k;
  out.at(1, 1) = (e(0, 0) * e(2, 2) - e(0, 2) * e(2, 0)) * k;
  out.at(1, 2) = (e(0, 2) * e(1, 0) - e(0, 0) * e(1, 2)) * k;
  out.at(2, 0) = c02 * k;
  out.at(2, 1) = (e(0, 1) * e(2, 0) - e(0, 0) * e(2, 1)) * k;
  out.at(2, 2) = (e(0, 0) * e(1, 1) - e(0, 1) * e(1, 0)) * k;
  return true;
}
}  // namespace

Matrix4x4 Matrix4x4::Inverse() const {
  Matrix4x4 r;
  if (!Invert3(*this, r)) return {};
  // The inverse translation is the old one taken through the inverted 3 x 3 and negated. With
  // scale 2 and x offset 6, local 1 maps to 8; the inverse has offset -3, and 8 * 0.5 - 3 gives 1
  // again.
  Vec3 t = r.MultiplyVector({at(0, 3), at(1, 3), at(2, 3)});
  r.at(0, 3) = -t.x;
  r.at(1, 3) = -t.y;
  r.at(2, 3) = -t.z;
  return r;
}

Matrix4x4 Matrix4x4::NormalMatrix() const {
  Matrix4x4 inv, r;
  if (!Invert3(*this, inv)) return {};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.at(i, j) = inv.at(j, i);
  return r;
}

Matrix4x4 Matrix4x4::TRS(Vec3 p, Quat q, Vec3 s) {
  Vec3 x = q * Vec3{s.x, 0, 0}, y = q * Vec3{0, s.y, 0}, z = q * Vec3{0, 0, s.z};
  Matrix4x4 r;
  // Listed column by column: the three rotated, scaled axes, then the position.
  r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, p.x, p.y, p.z, 1};
  return r;
}

Matrix4x4 LocalToWorldMatrix(const Transform& t) {
  Matrix4x4 local = Matrix4x4::TRS(t.localPosition, t.localRotation, t.localScale);
  const Transform* p = t.parent();
  // The parent's matrix stands on the left, so a point passes through the local placement first
  // and then up the chain to the root.
  return p ? LocalToWorldMatrix(*p) * local : local;
}

Matrix4x4 WorldToLocalMatrix(const Transform& t) { return LocalToWorldMatrix(t).Inverse(); }

}  // namespace ish
