#pragma once
// A polyline drawn through `positions` (world space unless useWorldSpace is off, then in the
// object's space), its width running from startWidth to endWidth.
#include <vector>

#include "engine/render/Renderer.h"

namespace ish {

class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> positions;
  float startWidth = 1;   ///< metres; default 1
  float endWidth = 1;     ///< metres; default 1
  Color startColor;       ///< default white
  Color endColor;         ///< default white
  bool useWorldSpace = true;
  bool loop = false;      ///< joins the last point back to the first

  int positionCount() const { return static_cast<int>(positions.size()); }
  // Grows with points at the origin or drops the last points.
  void SetPositionCount(int n);
  // An index outside 0..positionCount-1 is logged and ignored.
  void SetPosition(int index, Vec3 p);
  Vec3 GetPosition(int index) const;  // zero when out of range
  void SetPositions(const std::vector<Vec3>& ps) { positions = ps; }
  void SetWidth(float start, float end) { startWidth = start; endWidth = end; }

  static void Bind(TypeBuilder<LineRenderer>& b);
};

}  // namespace ish
