#pragma once
// A lane of the city's streets (or a footpath): the points a car drives through, in order. A
// lane needs at least two points; a file with fewer is refused when it loads.
#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "platform/weapons/CheckedValues.h"

namespace ish {

struct LanePoints {
  std::vector<Vec3> points;
};

template <>
struct FieldTraits<LanePoints> {
  static constexpr bool kHasRefs = false;
  static std::string Name() { return "lane points"; }
  static Json ToJson(const LanePoints& v, const RefContext* ctx);
  static std::string FromJson(LanePoints& v, const Json& j, RefContext& ctx);
};

class TrafficLane : public Component {
 public:
  LanePoints waypoints;            ///< world positions in driving order; at least 2
  bool loop = true;                ///< the last point leads back to the first; default on
  PositiveFloat speedLimit = 12.0f;  ///< m/s no car on it goes faster than; default 12

  int Count() const { return static_cast<int>(waypoints.points.size()); }
  // Asked for several times a step by every car, so made where it is asked.
  Vec3 Point(int i) const {
    if (waypoints.points.empty()) return Origin();
    return waypoints.points[static_cast<size_t>(std::clamp(i, 0, Count() - 1))];
  }
  // The point after `i`; -1 past the end of a lane that does not loop.
  int Next(int i) const;
  // The point nearest to `p`.
  int Nearest(Vec3 p) const;
  // Total length, the closing stretch of a loop included.
  float Length() const;

  static void Bind(TypeBuilder<TrafficLane>& b);

 private:
  Vec3 Origin() const;
};

}  // namespace ish
