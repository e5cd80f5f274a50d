/*
 * Stores centre and full size and derives the corners on demand; the tests include the faces, so
 * touching boxes intersect.
 */
#pragma once
// An axis-aligned box in world space.
#include "engine/core/Math.h"

namespace ish {

struct Bounds {
  Vec3 center;
  Vec3 size;
  Vec3 extents() const { return size * 0.5f; }
  Vec3 min() const { return center - extents(); }
  Vec3 max() const { return center + extents(); }
  bool Contains(Vec3 p) const {
    Vec3 a = min(), b = max();
    return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
  }
  // The box around a rotated box.
  static Bounds AroundOriented(Vec3 center, Quat rot, Vec3 halfExtents) {
    // Each rotated half axis adds its absolute reach along x, y and z: half extents 2, 1, 1 turned
    // 90 degrees about y give 1, 1, 2, and the size is twice that.
    Vec3 ax = rot * Vec3{halfExtents.x, 0, 0}, ay = rot * Vec3{0, halfExtents.y, 0}, az = rot * Vec3{0, 0, halfExtents.z};
    Vec3 half{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
              std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    return {center, half * 2};
  }
  bool Intersects(const Bounds& o) const {
    Vec3 a = min(), b = max(), c = o.min(), d = o.max();
    return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
  }
};

}  // namespace ish
