/*
 * Keeps two lists of spawned objects, cars and people, filled up around a moving centre. Each pass
 * goes through Refresh: it finds the centre, drops what is gone or too far from both lists, then
 * spawns until a list is full or a spawn fails. Both kinds of spawn get their place from PickSpot
 * and hand the chosen lane and next point to the new object. Every draw comes from `random_`, so
 * an added or reordered draw changes all the traffic that follows for a given seed.
 */
#include "platform/traffic/TrafficManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "platform/traffic/CityCar.h"
#include "platform/traffic/Pedestrian.h"
#include "platform/traffic/TrafficLane.h"
#include "platform/weapons/PoolManager.h"
#include "platform/weapons/TargetScan.h"

namespace ish {

namespace {
constexpr int kTriesPerSpawn = 16;  // random spots tried before giving up until the next count
Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
const std::vector<std::string> kPlayerTag{"Player"};
}  // namespace

void TrafficManager::Bind(TypeBuilder<TrafficManager>& b) {
  b.Field("carTemplates", &TrafficManager::carTemplates)
      .Field("pedestrianTemplates", &TrafficManager::pedestrianTemplates)
      .Field("carCount", &TrafficManager::carCount)
      .Field("pedestrianCount", &TrafficManager::pedestrianCount)
      .Field("lanes", &TrafficManager::lanes)
      .Field("footpaths", &TrafficManager::footpaths)
      .Field("player", &TrafficManager::player)
      .Field("spawnRadius", &TrafficManager::spawnRadius)
      .Field("minSpawnDistance", &TrafficManager::minSpawnDistance)
      .Field("recycleRadius", &TrafficManager::recycleRadius)
      .Field("clearance", &TrafficManager::clearance)
      .Field("checkEvery", &TrafficManager::checkEvery)
      .Field("seed", &TrafficManager::seed)
      .Method("Refresh", &TrafficManager::Refresh)
      .Method("LiveCars", &TrafficManager::LiveCars)
      .Method("LivePedestrians", &TrafficManager::LivePedestrians)
      .Method("recycled", &TrafficManager::recycled);
}
ISH_COMPONENT(TrafficManager)

void TrafficManager::Start() {
  // Seeded before Refresh, which already draws from it for the first spawns.
  random_.Seed(static_cast<uint64_t>(seed));
  // A negative count would turn into a huge size once cast, hence the floor at 0.
  cars_.reserve(static_cast<size_t>(std::max(0, carCount)));
  people_.reserve(static_cast<size_t>(std::max(0, pedestrianCount)));
  Refresh();
}

void TrafficManager::FixedUpdate() {
  if (time().time < nextCheck_) return;
  Refresh();
}

// Tried in order: the set player while active, the first object tagged "Player", then the
// manager's own position.
Vec3 TrafficManager::Centre() const {
  if (GameObject* p = player.get(); p && p->activeInHierarchy()) return p->transform().position();
  const auto& tagged = TaggedObjects(engine(), kPlayerTag);
  return tagged.empty() ? transform().position() : tagged.front()->transform().position();
}

// Between head counts the list may still hold cars that were switched off or destroyed, so its
// size alone would count too many.
int TrafficManager::LiveCars() const {
  return static_cast<int>(std::count_if(cars_.begin(), cars_.end(), [](const Ref<GameObject>& r) {
    GameObject* g = r.get();
    return g && g->activeInHierarchy();
  }));
}

int TrafficManager::LivePedestrians() const {
  return static_cast<int>(std::count_if(people_.begin(), people_.end(), [](const Ref<GameObject>& r) {
    GameObject* g = r.get();
    return g && g->activeInHierarchy();
  }));
}

void TrafficManager::Prune(std::vector<Ref<GameObject>>& live, Vec3 centre) {
  // Should stay above `spawnRadius`: with 90 and 120 a new car has 30 m to spare, while a smaller
  // value here would take away cars just placed.
  const float far2 = recycleRadius * recycleRadius;
  auto gone = [&](Ref<GameObject>& r) {
    GameObject* g = r.get();
    if (!g || !g->activeInHierarchy()) return true;  // wrecked, handed back or destroyed elsewhere
    if (Flat(g->transform().position() - centre).SqrMagnitude() > far2) {
      PoolManager::Despawn(g);
      ++recycled_;
      return true;
    }
    return false;
  };
  // remove_if tests each entry exactly once, which matters because the test itself despawns and
  // counts.
  live.erase(std::remove_if(live.begin(), live.end(), gone), live.end());
}

void TrafficManager::Refresh() {
  // Set here and not in FixedUpdate, so a Refresh called from elsewhere also puts off the next
  // timed one.
  nextCheck_ = time().time + checkEvery;
  Vec3 centre = Centre();
  Prune(cars_, centre);
  Prune(people_, centre);
  // The first failed spawn ends the loop, and the shortage waits for the next Refresh. Lowering
  // the count removes nobody: the surplus goes only as cars leave the list.
  while (static_cast<int>(cars_.size()) < carCount && SpawnCar(centre)) {}
  while (static_cast<int>(people_.size()) < pedestrianCount && SpawnPedestrian(centre)) {}
}

// `lane`, `next` and `at` are written only on success.
bool TrafficManager::PickSpot(const std::vector<Ref<TrafficLane>>& from, Vec3 centre, TrafficLane*& lane, int& next,
                              Vec3& at) {
  if (from.empty()) return false;
  Random& rnd = random_;
  const float lo2 = minSpawnDistance * minSpawnDistance, hi2 = spawnRadius * spawnRadius;
  for (int attempt = 0; attempt < kTriesPerSpawn; ++attempt) {
    TrafficLane* l = from[static_cast<size_t>(rnd.Range(0, static_cast<int>(from.size())))].get();
    if (!l || l->Count() < 2 || !l->gameObject()->activeInHierarchy()) continue;
    int i = rnd.Range(0, l->Count());
    int n = l->Next(i);
    if (n < 0) continue;  // the end of an open lane leads nowhere
    // The part of the stretch inside the spawn circle: |a + t d - centre| <= spawnRadius.
    Vec3 a = Flat(l->Point(i) - centre), d = Flat(l->Point(n) - l->Point(i));
    // Solves qa t² + qb t + qc = 0 for where the stretch crosses the circle. From 100 m west of
    // the centre to 100 m east with a radius of 90: qa = 40000, qb = -40000, qc = 1900, root =
    // 36000, so t runs from 0.05 to 0.95, which is 90 m west to 90 m east.
    float qa = d.SqrMagnitude(), qb = 2 * Dot(d, a), qc = a.SqrMagnitude() - hi2;
    float disc = qb * qb - 4 * qa * qc;
    // Two points at the same place would divide by zero below; a negative `disc` means the line
    // misses the circle.
    if (qa < 1e-6f || disc < 0) continue;
    float root = std::sqrt(disc);
    float t0 = std::max(0.0f, (-qb - root) / (2 * qa)), t1 = std::min(1.0f, (-qb + root) / (2 * qa));
    // The line meets the circle, but only before the stretch starts or after it ends.
    if (t0 > t1) continue;
    float t = t0 + (t1 - t0) * rnd.Range(0.0f, 1.0f);
    Vec3 p = l->Point(i) + (l->Point(n) - l->Point(i)) * t;
    // The inner circle is not cut out of the stretch beforehand, so a spot too near simply costs
    // one attempt.
    if (Flat(p - centre).SqrMagnitude() < lo2) continue;
    lane = l;
    next = n;
    at = p;
    return true;
  }
  return false;
}

// A crowded spot is drawn again, up to kTriesPerSpawn times, but a PickSpot that finds nothing
// ends the search at once.
bool TrafficManager::SpawnCar(Vec3 centre) {
  if (carTemplates.empty()) return false;
  TrafficLane* lane = nullptr;
  int next = 0;
  Vec3 at;
  for (int attempt = 0; attempt < kTriesPerSpawn; ++attempt) {
    if (!PickSpot(lanes, centre, lane, next, at)) return false;
    const float free2 = clearance * clearance;
    bool crowded = std::any_of(cars_.begin(), cars_.end(), [&](const Ref<GameObject>& r) {
      GameObject* g = r.get();
      return g && (g->transform().position() - at).SqrMagnitude() < free2;
    });
    if (crowded) continue;
    Random& rnd = random_;
    GameObject* prefab = carTemplates[static_cast<size_t>(rnd.Range(0, static_cast<int>(carTemplates.size())))].get();
    if (!prefab) return false;
    Vec3 way = Flat(lane->Point(next) - at);
    // Points the car along its stretch; with the next point practically underfoot there is no
    // direction to normalize, so it keeps the identity rotation.
    Quat facing = way.SqrMagnitude() > 1e-6f ? Quat::LookRotation(way.Normalized()) : Quat{};
    GameObject* car = PoolManager::Spawn(engine(), prefab, at, facing);
    if (!car) return false;
    if (auto* c = car->GetComponent<CityCar>()) c->Begin(lane, next);
    cars_.emplace_back(car);
    return true;
  }
  return false;
}

// Unlike cars, people get a single pick and no clearance test, so two may start close together.
bool TrafficManager::SpawnPedestrian(Vec3 centre) {
  if (pedestrianTemplates.empty()) return false;
  TrafficLane* path = nullptr;
  int next = 0;
  Vec3 at;
  if (!PickSpot(footpaths, centre, path, next, at)) return false;
  Random& rnd = random_;
  GameObject* prefab =
      pedestrianTemplates[static_cast<size_t>(rnd.Range(0, static_cast<int>(pedestrianTemplates.size())))].get();
  if (!prefab) return false;
  GameObject* who = PoolManager::Spawn(engine(), prefab, at, Quat{});
  if (!who) return false;
  // The agent is moved to the spot before Begin gives it a destination, so that its walk starts
  // from here.
  if (auto* agent = who->GetComponent<NavMeshAgent>()) agent->Warp(at);
  if (auto* p = who->GetComponent<Pedestrian>()) p->Begin(path, next);
  people_.emplace_back(who);
  return true;
}

}  // namespace ish
