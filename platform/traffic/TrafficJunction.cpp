#include "platform/traffic/TrafficJunction.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Engine.h"

namespace ish {

namespace {
// Never destroyed: an engine held in a static may end after this table would have, and its
// junctions still unlist themselves as the engine tears down.
std::map<const Engine*, std::vector<TrafficJunction*>>& Junctions() {
  static auto& r = *new std::map<const Engine*, std::vector<TrafficJunction*>>;
  return r;
}
}  // namespace

void TrafficJunction::Bind(TypeBuilder<TrafficJunction>& b) {
  b.Field("radius", &TrafficJunction::radius)
      .Field("greenTime", &TrafficJunction::greenTime)
      .Field("clearTime", &TrafficJunction::clearTime)
      .Field("offset", &TrafficJunction::offset)
      .Method("Phase", &TrafficJunction::Phase);
}
ISH_COMPONENT(TrafficJunction)

void TrafficJunction::OnEnable() {
  auto& v = Junctions()[&engine()];
  if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void TrafficJunction::OnDisable() {
  auto it = Junctions().find(&engine());
  if (it == Junctions().end()) return;
  auto& v = it->second;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  if (v.empty()) Junctions().erase(it);
}

// A scene unloading destroys its junctions without switching them off first: none may stay
// listed, or cars would read a crossing that is gone.
void TrafficJunction::OnDestroy() { OnDisable(); }

const std::vector<TrafficJunction*>& TrafficJunction::Live(const Engine& engine) {
  static const std::vector<TrafficJunction*> none;
  auto it = Junctions().find(&engine);
  return it == Junctions().end() ? none : it->second;
}

int TrafficJunction::Phase() const {
  const double cycle = 2.0 * (greenTime + clearTime);
  double t = std::fmod(time().time + offset, cycle);
  if (t < 0) t += cycle;
  if (t < greenTime) return 0;
  if (t < greenTime + clearTime) return -1;
  if (t < 2.0 * greenTime + clearTime) return 1;
  return -1;
}

bool TrafficJunction::Open(Vec3 heading) const {
  int p = Phase();
  if (p < 0) return false;
  bool alongX = std::fabs(heading.x) >= std::fabs(heading.z);
  return alongX == (p == 0);
}

}  // namespace ish
