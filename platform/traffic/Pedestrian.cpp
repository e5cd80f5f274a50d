#include "platform/traffic/Pedestrian.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "platform/traffic/TrafficLane.h"
#include "platform/weapons/Damage.h"
#include "platform/weapons/TargetScan.h"

namespace ish {

namespace {
constexpr double kThinkEvery = 0.2;  // seconds between looks around; a walker need not be quicker
Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

// The threats of one list of tags in a step, and where they stood when the first walker of the
// step looked round: the others looking on that beat read them here rather than each gathering
// the list and asking every threat where it is. (The list itself holds for the step.)
struct ThreatSpots {
  struct Seen {
    std::vector<std::string> tags;
    const std::vector<GameObject*>* list = nullptr;
    uint64_t frame = 0;
    double fixedTime = -1;
    // Flat: a walker's distance to a threat is measured across the ground only. Four to a
    // row, so four distances are measured at once; the row is filled out past the last threat
    // with places infinitely far.
    std::vector<float> xs, zs;
  };
  std::vector<Seen> seen;  // one per list of tags in use (nearly always one)

  const Seen& Of(Engine& engine, const std::vector<std::string>& tags) {
    const Time& t = engine.time();
    Seen* s = nullptr;
    for (Seen& e : seen)
      if (e.tags == tags) s = &e;
    if (!s) {
      s = &seen.emplace_back();
      s->tags = tags;
    }
    if (!s->list || s->frame != t.frameCount || s->fixedTime != t.fixedTime) {
      s->list = &TaggedObjects(engine, tags);
      s->frame = t.frameCount;
      s->fixedTime = t.fixedTime;
      s->xs.clear();
      s->zs.clear();
      for (GameObject* g : *s->list) {
        const Vec3 p = g->transform().position();
        s->xs.push_back(p.x);
        s->zs.push_back(p.z);
      }
      while (s->xs.size() % 4) {
        s->xs.push_back(std::numeric_limits<float>::infinity());
        s->zs.push_back(std::numeric_limits<float>::infinity());
      }
    }
    return *s;
  }
};
}  // namespace

void Pedestrian::Bind(TypeBuilder<Pedestrian>& b) {
  b.Field("footpath", &Pedestrian::footpath)
      .Field("waypoint", &Pedestrian::waypoint)
      .Field("walkSpeed", &Pedestrian::walkSpeed)
      .Field("runSpeed", &Pedestrian::runSpeed)
      .Field("scatterRadius", &Pedestrian::scatterRadius)
      .Field("scatterTime", &Pedestrian::scatterTime)
      .Field("fleeDistance", &Pedestrian::fleeDistance)
      .Field("scatterTags", &Pedestrian::scatterTags)
      .Method("scattering", &Pedestrian::scattering)
      .Method("threat", &Pedestrian::threat);
}
ISH_COMPONENT(Pedestrian)

void Pedestrian::OnEnable() {
  scattering_ = false;
  threat_ = nullptr;
  thinkAt_ = 0;
}

void Pedestrian::Begin(TrafficLane* path, int next) {
  footpath = path;
  waypoint = path ? std::clamp(next, 0, std::max(0, path->Count() - 1)) : 0;
  scattering_ = false;
  thinkAt_ = 0;
  if (auto* agent = GetComponent<NavMeshAgent>()) {
    agent->ResetPath();
    WalkOn(*agent);
  }
}

NavMeshAgent* Pedestrian::Agent() { return KeptComponent(agent_); }

GameObject* Pedestrian::NearestThreat() const {
  const Vec3 pos = transform().position();
  float best = scatterRadius * scatterRadius;
  GameObject* found = nullptr;
  const ThreatSpots::Seen& seen = engine().Owned<ThreatSpots>().Of(engine(), scatterTags);
  const std::vector<GameObject*>& threats = *seen.list;
  using F4 = float __attribute__((vector_size(16)));
  using I4 = int __attribute__((vector_size(16)));
  const F4 x0{pos.x, pos.x, pos.x, pos.x}, z0{pos.z, pos.z, pos.z, pos.z}, within{best, best, best, best};
  for (size_t i = 0, n = threats.size(); i < n; i += 4) {
    // The flat squared distances to the bit (the heights' difference, 0, adds nothing), four
    // at once; only those within reach are looked at one by one, in order.
    F4 x, z;
    std::memcpy(&x, seen.xs.data() + i, sizeof x);
    std::memcpy(&z, seen.zs.data() + i, sizeof z);
    const F4 dx = x - x0, dz = z - z0, d2 = dx * dx + dz * dz;
    const I4 near = d2 < within;
    if (!(near[0] | near[1] | near[2] | near[3])) continue;
    for (size_t k = 0; k < 4 && i + k < n; ++k)
      if (near[k] && d2[k] < best && !IsOwnPart(threats[i + k], gameObject())) best = d2[k], found = threats[i + k];
  }
  return found;
}

void Pedestrian::WalkOn(NavMeshAgent& agent) {
  agent.speed = walkSpeed;
  TrafficLane* path = footpath.get();
  if (!path || path->Count() == 0) {
    agent.ResetPath();
    return;
  }
  agent.SetDestination(path->Point(waypoint));
}

void Pedestrian::FixedUpdate() {
  double now = time().time;
  // Half a step early counts: the clock's sums may land a hair short of the beat.
  if (now < thinkAt_ - 0.5 * time().fixedDeltaTime) return;
  // Everyone looks round on the same beat, so the one list of threats made for that step
  // serves them all (a list for each walker's own moment cost a walk of the whole scene each).
  thinkAt_ = (std::floor(now / kThinkEvery + 0.5) + 1) * kThinkEvery;
  NavMeshAgent* agent = Agent();
  if (!agent) return;
  if (GameObject* t = NearestThreat()) {
    Vec3 away = Flat(transform().position() - t->transform().position());
    if (away.SqrMagnitude() < 1e-6f) away = Flat(transform().forward()) * -1.0f;
    Vec3 goal = transform().position() + away.Normalized() * fleeDistance;
    Vec3 onMesh;
    if (auto* nav = engine().GetModule<Navigation>(); nav && nav->SamplePosition(goal, onMesh, 4.0f)) goal = onMesh;
    agent->speed = runSpeed;
    agent->SetDestination(goal);
    threat_ = t;
    scattering_ = true;
    calmAt_ = now + scatterTime;
    return;
  }
  if (scattering_) {
    if (now < calmAt_) return;
    scattering_ = false;
    threat_ = nullptr;
    WalkOn(*agent);
    return;
  }
  TrafficLane* path = footpath.get();
  if (!path || path->Count() == 0) return;
  bool arrived = Flat(path->Point(waypoint) - transform().position()).Magnitude() < 1.5f;
  if (arrived) {
    int next = path->Next(waypoint);
    waypoint = next < 0 ? 0 : next;
    WalkOn(*agent);
  } else if (!agent->hasPath()) {
    WalkOn(*agent);
  }
}

}  // namespace ish
