/*
 * Binds the line's fields and guards access to its points by index: SetPositionCount sizes the
 * list first, since SetPosition only overwrites points already there.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace ish {

ISH_COMPONENT(LineRenderer)

void LineRenderer::Bind(TypeBuilder<LineRenderer>& b) {
  b.Base<Renderer>()
      .Field("positions", &LineRenderer::positions)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop)
      .Method("positionCount", &LineRenderer::positionCount)
      .Method("SetPositionCount", &LineRenderer::SetPositionCount);
}

// A negative count is raised to 0 before the cast, which would otherwise turn -1 into a huge
// size_t.
void LineRenderer::SetPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(n, 0))); }

void LineRenderer::SetPosition(int index, Vec3 p) {
  // With no points every index is refused, and the logged range reads 0..-1.
  if (index < 0 || index >= positionCount()) {
    engine().log().Error("LineRenderer: SetPosition({}) outside 0..{} ({})", index, positionCount() - 1, gameObject()->Path());
    return;
  }
  positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
  // Unlike SetPosition this logs nothing, so the result alone can't tell a bad index from a point
  // at the origin.
  if (index < 0 || index >= positionCount()) return {};
  return positions[static_cast<size_t>(index)];
}

}  // namespace ish
