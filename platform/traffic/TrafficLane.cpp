/*
 * Turns a lane's points to and from JSON and answers index and length questions about them. The
 * queries reach the points through Count and Point, and `loop` alone decides whether the last one
 * leads anywhere.
 */
#include "platform/traffic/TrafficLane.h"

namespace ish {

Json FieldTraits<LanePoints>::ToJson(const LanePoints& v, const RefContext* ctx) {
  Json a = Json::array();
  for (const Vec3& p : v.points) a.push_back(FieldTraits<Vec3>::ToJson(p, ctx));
  return a;
}

// An empty string means success. The points are read into a list of their own first, so on an
// error `v` keeps what it had; a bad third point is reported as "[2]: " and the reason.
std::string FieldTraits<LanePoints>::FromJson(LanePoints& v, const Json& j, RefContext& ctx) {
  if (!j.is_array()) return detail::WrongType("array of [x, y, z]", j);
  if (j.size() < 2) return "a lane needs at least 2 waypoints, got " + std::to_string(j.size());
  std::vector<Vec3> pts(j.size());
  for (size_t i = 0; i < j.size(); ++i)
    if (std::string e = FieldTraits<Vec3>::FromJson(pts[i], j[i], ctx); !e.empty())
      return "[" + std::to_string(i) + "]: " + e;
  v.points = std::move(pts);
  return {};
}

void TrafficLane::Bind(TypeBuilder<TrafficLane>& b) {
  b.Field("waypoints", &TrafficLane::waypoints)
      .Field("loop", &TrafficLane::loop)
      .Field("speedLimit", &TrafficLane::speedLimit)
      .Method("Count", &TrafficLane::Count)
      .Method("Length", &TrafficLane::Length);
}
ISH_COMPONENT(TrafficLane)

Vec3 TrafficLane::Origin() const { return transform().position(); }

int TrafficLane::Next(int i) const {
  if (Count() == 0) return -1;
  if (i + 1 < Count()) return i + 1;
  return loop ? 0 : -1;
}

// Height counts here, a tie keeps the lower index, and an empty lane gives 0.
int TrafficLane::Nearest(Vec3 p) const {
  int best = 0;
  float bestD = 1e30f;
  for (int i = 0; i < Count(); ++i) {
    float d = (Point(i) - p).SqrMagnitude();
    if (d < bestD) bestD = d, best = i;
  }
  return best;
}

float TrafficLane::Length() const {
  float len = 0;
  for (int i = 0; i + 1 < Count(); ++i) len += (Point(i + 1) - Point(i)).Magnitude();
  // A loop of two points 10 m apart measures 20: out and back.
  if (loop && Count() > 1) len += (Point(0) - Point(Count() - 1)).Magnitude();
  return len;
}

}  // namespace ish
