#pragma once
// A textured line laid flat: a strip of quads along the points, as wide as the line, lying in
// the ground plane, with texture coordinates running 0..1 along the whole length (times the
// material's tiling, plus its offset) and 0..1 across. A flowing offset makes the pattern move.
#include <vector>

#include "engine/core/Math.h"

namespace ish::gl {

struct RibbonVertex {
  Vec3 position;
  Vec2 uv;
};

// Two vertices per point (left edge, right edge), ready for a triangle strip. Fewer than two
// points, or points that all coincide, give nothing.
std::vector<RibbonVertex> BuildRibbon(const std::vector<Vec3>& points, float startWidth, float endWidth, Vec2 tiling,
                                      Vec2 offset);

}  // namespace ish::gl
