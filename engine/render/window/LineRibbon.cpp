/*
 * Builds the vertices of a flat strip that follows a line of points. One pass measures the
 * distance along the line, and a second sets a pair of vertices at each point, with width and
 * texture position taken from its share of the length.
 */
#include "engine/render/window/LineRibbon.h"

#include <algorithm>
#include <cmath>

namespace ish::gl {

std::vector<RibbonVertex> BuildRibbon(const std::vector<Vec3>& points, float startWidth, float endWidth, Vec2 tiling,
                                      Vec2 offset) {
  std::vector<RibbonVertex> out;
  if (points.size() < 2) return out;
  std::vector<float> along(points.size(), 0);
  // Points at x = 0, 1 and 4 give 0, 1 and 4, so the middle one has k = 0.25; with widths 2 to 4
  // it is 2.5 wide.
  for (size_t i = 1; i < points.size(); ++i) along[i] = along[i - 1] + Distance(points[i - 1], points[i]);
  const float length = along.back();
  if (length <= 1e-6f) return out;
  out.reserve(points.size() * 2);
  Vec3 side{1, 0, 0};
  for (size_t i = 0; i < points.size(); ++i) {
    // The direction at a corner is the mean of the two segments', so the strip bends smoothly.
    Vec3 dir = points[std::min(i + 1, points.size() - 1)] - points[i > 0 ? i - 1 : 0];
    dir.y = 0;
    // The sideways vector is the direction turned a quarter in the ground plane. Where the
    // direction is vertical or zero the previous side is kept, as it cannot be normalized.
    if (dir.Magnitude() > 1e-6f) side = Vec3{dir.z, 0, -dir.x}.Normalized();
    const float k = along[i] / length;
    const float half = LerpF(startWidth, endWidth, k) * 0.5f;
    const float u = k * tiling.x + offset.x;
    out.push_back({points[i] - side * half, {u, offset.y}});
    out.push_back({points[i] + side * half, {u, tiling.y + offset.y}});
  }
  return out;
}

}  // namespace ish::gl
