/*
 * Collects coloured, textured triangles on the CPU and sends them to GL in one upload. The Quad
 * and Fan calls go through Add, which extends the current run or opens a new one when the texture
 * changes; Flush uploads the vertices, draws the runs in order and empties both lists. SetWhite
 * has to come before the plain fills that should use it, since the texel is read when a fill is
 * queued.
 */
#define GL_GLEXT_PROTOTYPES
#include "engine/render/window/UiBatch.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

namespace ish::gl {

namespace {
const void* At(size_t bytes) { return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes)); }
}  // namespace

UiBatch::~UiBatch() {
  // The buffer exists only after a first non-empty Flush, and deleting it needs the GL context
  // still current.
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

void UiBatch::Add(unsigned texture, Vec2 p, Vec2 uv, Color c) {
  // Six vertices with texture 3 and then six with 5 give runs {3, 0, 6} and {5, 6, 6}. Returning
  // to 3 opens a third run, as merging would break the drawing order.
  if (runs_.empty() || runs_.back().texture != texture) runs_.push_back({texture, vertices_.size(), 0});
  vertices_.push_back({p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a});
  runs_.back().count++;
}

void UiBatch::Quad(const Vec2 (&p)[4], const Vec2 (&uv)[4], Color c, unsigned texture) {
  // The caller's uvs are ignored for a plain fill. If no white texture was set, the run keeps id 0
  // and Flush draws it untextured.
  if (!texture) {
    const Vec2 w[4] = {whiteUv_, whiteUv_, whiteUv_, whiteUv_};
    const Vec2 q[4] = {p[0], p[1], p[2], p[3]};
    texture = white_;
    for (int i : {0, 1, 2, 0, 2, 3}) Add(texture, q[i], w[i], c);
    return;
  }
  for (int i : {0, 1, 2, 0, 2, 3}) Add(texture, p[i], uv[i], c);
}

void UiBatch::Quad(UiRect r, Color c, unsigned texture, Vec2 uv0, Vec2 uv1) {
  const Vec2 p[4] = {r.min, {r.max().x, r.min.y}, r.max(), {r.min.x, r.max().y}};
  const Vec2 uv[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
  Quad(p, uv, c, texture);
}

void UiBatch::Fan(const std::vector<Vec2>& points, Color c) {
  // Triangles share points[0]: 5 points give 3. Fewer than 3 points queue nothing, and writing i +
  // 1 avoids wrapping below zero on an empty list.
  for (size_t i = 1; i + 1 < points.size(); ++i)
    for (Vec2 q : {points[0], points[i], points[i + 1]}) Add(white_, q, whiteUv_, c);
}

void UiBatch::Flush(int& drawCalls, size_t& triangles) {
  if (vertices_.empty()) return;
  if (!buffer_) glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  // Vertices are interleaved: position at byte 0, uv at 8, colour at 16, with 32 bytes from one
  // vertex to the next.
  glVertexPointer(2, GL_FLOAT, sizeof(Vertex), At(0));
  glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), At(2 * sizeof(float)));
  glColorPointer(4, GL_FLOAT, sizeof(Vertex), At(4 * sizeof(float)));
  for (const Run& run : runs_) {
    if (run.texture) {
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, run.texture);
    } else {
      glDisable(GL_TEXTURE_2D);  // no font and no white texel: plain colour
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    drawCalls++;
    triangles += run.count / 3;
  }
  glDisable(GL_TEXTURE_2D);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // Clearing keeps the vectors' capacity, so later batches can reuse the memory.
  vertices_.clear();
  runs_.clear();
}

}  // namespace ish::gl
