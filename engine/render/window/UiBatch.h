#pragma once
// The UI's quads (panels, sprites, glyphs) queued in drawing order and sent in one buffer,
// one draw call per run of quads that share a texture. Untextured fills sample a white texel
// of the font's atlas, so a panel and its label share a run. Needs the window's GL context.
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace ish::gl {

class UiBatch {
 public:
  UiBatch() = default;
  ~UiBatch();
  UiBatch(const UiBatch&) = delete;
  UiBatch& operator=(const UiBatch&) = delete;

  // Where untextured fills sample plain white: a texture and a texel of it.
  void SetWhite(unsigned texture, Vec2 uv) {
    white_ = texture;
    whiteUv_ = uv;
  }
  unsigned white() const { return white_; }

  // A rectangle tinted `c`; `texture` 0: a plain fill. uv0 / uv1: the texture's corners at
  // the rectangle's bottom-left and top-right.
  void Quad(UiRect r, Color c, unsigned texture = 0, Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1});
  // A quad given by its four corners (anticlockwise from the bottom-left) and their uvs.
  void Quad(const Vec2 (&corners)[4], const Vec2 (&uv)[4], Color c, unsigned texture);
  // A convex polygon filled plainly.
  void Fan(const std::vector<Vec2>& points, Color c);

  // Draws what was queued, in order, in the current matrices, and empties the queue; adds the
  // draw calls and triangles sent to the counts.
  void Flush(int& drawCalls, size_t& triangles);

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };
  struct Run {
    unsigned texture;
    size_t first, count;
  };
  void Add(unsigned texture, Vec2 p, Vec2 uv, Color c);

  unsigned white_ = 0;
  Vec2 whiteUv_;
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
  unsigned buffer_ = 0;
};

}  // namespace ish::gl
