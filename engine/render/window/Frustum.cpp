/*
 * Culls world-space boxes against a camera's view. Frustum::Of turns the camera's pose and lens
 * into six inward planes, and Sees tests a box against them with one corner per plane. Transformed
 * brings a box into the space of those planes, and ShadowReach stretches it over the ground its
 * shadow can touch, so a caster out of view can be kept for its shadow.
 */
#include "engine/render/window/Frustum.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"

namespace ish::gl {

namespace {
Vec3 Min(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 Max(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
Vec3 Corner(const Aabb& b, int i) { return {i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z}; }
}  // namespace

// Starts from a moved corner rather than an empty box, so the origin is not drawn in by mistake.
Aabb Aabb::Transformed(const Matrix4x4& m) const {
  Vec3 first = m.MultiplyPoint(Corner(*this, 0));
  Aabb out{first, first};
  for (int i = 1; i < 8; ++i) {
    Vec3 c = m.MultiplyPoint(Corner(*this, i));
    out.min = Min(out.min, c);
    out.max = Max(out.max, c);
  }
  return out;
}

Aabb Aabb::Union(const Aabb& o) const { return {Min(min, o.min), Max(max, o.max)}; }

// With a 90 degree field of view and aspect 2, tanV is 1 and tanH is 2, so 10 units ahead the view
// reaches 10 up and 20 sideways. The clamps keep the tangent finite and the near distance
// positive.
Frustum Frustum::Of(const Camera& cam, float aspect) {
  const Transform& t = cam.transform();
  const Vec3 eye = t.position(), f = t.forward(), r = t.right(), u = t.up();
  const float tanV = std::tan(Clamp(cam.fieldOfView, 1.0f, 179.0f) * kDeg2Rad * 0.5f);
  const float tanH = tanV * std::max(aspect, 1e-3f);
  Frustum out;
  // The plane faces n and lies `offset` along it from the eye. The far plane faces backwards,
  // hence its negated distance.
  auto through = [&](Vec3 n, float offset) {
    n = n.Normalized();
    return Plane{n, -Dot(n, eye) - offset};
  };
  out.planes_ = {through(f, std::max(cam.nearClipPlane, 1e-3f)),
                 through(f * -1.0f, -std::max(cam.farClipPlane, 0.01f)),
                 through(f * tanH - r, 0), through(f * tanH + r, 0),
                 through(f * tanV - u, 0), through(f * tanV + u, 0)};
  return out;
}

// A box that only touches a plane counts as seen.
bool Frustum::Sees(const Aabb& b) const {
  for (const Plane& p : planes_) {
    // The corner furthest along the plane's normal: if even it is outside, the box is.
    Vec3 far{p.normal.x >= 0 ? b.max.x : b.min.x, p.normal.y >= 0 ? b.max.y : b.min.y,
             p.normal.z >= 0 ? b.max.z : b.min.z};
    if (Dot(p.normal, far) + p.d < 0) return false;
  }
  return true;
}

Aabb ShadowReach(const Aabb& caster, Vec3 travel) {
  // Level or rising light never meets the ground, and dividing by a y near zero would throw the
  // shadow far away.
  if (travel.y > -1e-4f) return caster;
  Aabb out = caster;
  for (int i = 0; i < 8; ++i) {
    Vec3 c = Corner(caster, i);
    // A corner at (0, 4, 0) with travel (1, -2, 0) gives the factor -2 and lands at (2, 0, 0).
    Vec3 onGround = c - travel * (c.y / travel.y);
    onGround.y = 0;
    out = out.Union({onGround, onGround});
  }
  return out;
}

}  // namespace ish::gl
