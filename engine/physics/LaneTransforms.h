#pragma once
// Private to the physics module: btTransform's products four lanes wide, each lane given
// Bullet's own scalar products and sums in their order, so the results are Bullet's to the bit;
// a result's fourth lane is zero, as Bullet makes it.
#include <LinearMath/btTransform.h>

#include "engine/physics/Lanes.h"

namespace ish::lanes {

inline F4 Splat(btScalar s) { return F4{s, s, s, s}; }  // not 0 + s, which loses a -0
inline F4 Xyz(F4 x) { return reinterpret_cast<F4>(reinterpret_cast<I4>(x) & I4{-1, -1, -1, 0}); }
inline btVector3 Vector(F4 x) {
  btVector3 v;
  Store(v, Xyz(x));
  return v;
}
inline btScalar Dot3(F4 u, F4 v) {
  const F4 p = u * v;
  return p[0] + p[1] + p[2];
}

// The rows' sum weighted by x: lane i is column i of m dotted with x (m.transpose() * x).
inline F4 TurnBack(const btMatrix3x3& m, F4 x) {
  return (Splat(x[0]) * Load(m[0]) + Splat(x[1]) * Load(m[1])) + Splat(x[2]) * Load(m[2]);
}

// t.invXform(x).
inline btVector3 InvXform(const btTransform& t, const btVector3& x) {
  return Vector(TurnBack(t.getBasis(), Load(x) - Load(t.getOrigin())));
}

// t.inverseTimes(u): the basis's transpose times u's, and u's origin brought into t's frame.
inline btTransform InverseTimes(const btTransform& t, const btTransform& u) {
  const btMatrix3x3& b = t.getBasis();
  const btMatrix3x3& m = u.getBasis();
  btMatrix3x3 r;
  for (int i = 0; i < 3; ++i) Store(r[i], Xyz(TurnBack(m, F4{b[0][i], b[1][i], b[2][i], 0})));
  return btTransform(r, InvXform(t, u.getOrigin()));
}

// a * b: row i of the product is b's rows weighted by row i of a.
inline btMatrix3x3 Times(const btMatrix3x3& a, const btMatrix3x3& b) {
  const F4 b0 = Load(b[0]), b1 = Load(b[1]), b2 = Load(b[2]);
  btMatrix3x3 r;
  for (int i = 0; i < 3; ++i) Store(r[i], Xyz((Splat(a[i][0]) * b0 + Splat(a[i][1]) * b1) + Splat(a[i][2]) * b2));
  return r;
}

// t(x) and t.getBasis() * x: row i of the basis dotted with x is lane i of the columns' sum.
struct Place {
  F4 c0, c1, c2, origin;
  explicit Place(const btTransform& t) {
    const btMatrix3x3& m = t.getBasis();
    c0 = F4{m[0][0], m[1][0], m[2][0], 0};
    c1 = F4{m[0][1], m[1][1], m[2][1], 0};
    c2 = F4{m[0][2], m[1][2], m[2][2], 0};
    origin = Load(t.getOrigin());
  }
  F4 Turn(const btVector3& x) const { return (Splat(x[0]) * c0 + Splat(x[1]) * c1) + Splat(x[2]) * c2; }
  F4 operator()(const btVector3& x) const { return Turn(x) + origin; }
};

}  // namespace ish::lanes
