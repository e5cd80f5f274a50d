#include "platform/traffic/TrafficJunction.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace ish {

namespace {
// Held by the engine and freed with it: a list keyed by engine address could hand a new engine
// made where a gone one stood the junctions of the old one.
struct LiveJunctions {
  std::vector<TrafficJunction*> list;
};
std::vector<TrafficJunction*>& Junctions(const Engine& e) { return const_cast<Engine&>(e).Owned<LiveJunctions>().list; }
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
  centre_ = transform().position();
  auto& v = Junctions(engine());
  if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void TrafficJunction::OnDisable() {
  auto& v = Junctions(engine());
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void TrafficJunction::FixedUpdate() { centre_ = transform().position(); }

// A scene unloading destroys its junctions without switching them off first: none may stay
// listed, or cars would read a crossing that is gone.
void TrafficJunction::OnDestroy() { OnDisable(); }

const std::vector<TrafficJunction*>& TrafficJunction::Live(const Engine& engine) { return Junctions(engine); }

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
