// Path queries on a 200 m grid city of static blocks, side by side: raw Detour on the mesh the
// engine baked, and Navigation::CalculatePath. Both answer the same fixed set of random street
// to street trips (the corners are checked to agree before anything is timed). The run ends
// with both figures and their ratio.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/SideBySide.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace ish;

constexpr int kTrips = 64;

// Ten by ten blocks of 12 m on a 20 m pitch, streets of 8 m between them.
struct City {
  Engine engine{EngineConfig{.echoLog = false}};
  PhysicsWorld& physics = engine.AddModule<PhysicsWorld>(engine);
  Navigation& nav = engine.AddModule<Navigation>(engine);
  std::vector<std::pair<Vec3, Vec3>> trips;

  City() {
    GameObject* ground = engine.CreateObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    auto* g = ground->AddComponent<BoxCollider>();
    g->size = {200, 1, 200};
    for (int i = 0; i < 10; ++i)
      for (int j = 0; j < 10; ++j) {
        GameObject* block = engine.CreateObject("Block");
        block->transform().SetPosition({-90.0f + 20 * i, 5, -90.0f + 20 * j});
        block->AddComponent<BoxCollider>()->size = {12, 10, 12};
      }
    nav.Bake(engine);
    Random r(7);
    auto street = [&] {
      float line = -80.0f + 20 * r.Range(0, 9);  // a street's middle
      float along = r.Range(-95.0f, 95.0f);
      return r.Range(0, 2) ? Vec3{line, 0, along} : Vec3{along, 0, line};
    };
    for (int i = 0; i < kTrips; ++i) trips.push_back({street(), street()});
  }
};

// What raw Detour answers for a trip: the same calls the engine makes, nothing else.
struct RawQuery {
  dtNavMeshQuery* q = dtAllocNavMeshQuery();
  dtQueryFilter filter;
  float ext[3];
  dtPolyRef polys[1024];
  float straight[1024 * 3];

  RawQuery(const dtNavMesh* mesh, const NavBakeSettings& s)
      : ext{s.agentRadius * 2, s.agentHeight, s.agentRadius * 2} {
    q->init(mesh, 4096);
    filter.setIncludeFlags(0xffff);
    filter.setExcludeFlags(0);
  }
  ~RawQuery() { dtFreeNavMeshQuery(q); }
  int Corners(Vec3 from, Vec3 to) {
    float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z}, start[3], end[3];
    dtPolyRef sr = 0, er = 0;
    if (dtStatusFailed(q->findNearestPoly(a, ext, &filter, &sr, start)) || !sr) return 0;
    if (dtStatusFailed(q->findNearestPoly(b, ext, &filter, &er, end)) || !er) return 0;
    int npolys = 0;
    if (dtStatusFailed(q->findPath(sr, er, start, end, &filter, polys, &npolys, 1024)) || !npolys) return 0;
    if (polys[npolys - 1] != er) return 0;
    int n = 0;
    if (dtStatusFailed(q->findStraightPath(start, end, polys, npolys, straight, nullptr, nullptr, &n, 1024))) return 0;
    return n;
  }
};

City& TheCity() {
  static City city;
  return city;
}

void Raw(benchmark::State& state) {
  City& c = TheCity();
  if (!c.nav.detourMesh()) {
    state.SkipWithError("the city did not bake");
    return;
  }
  RawQuery raw(c.nav.detourMesh(), c.nav.settings);
  // Both sides must find the same corners on the same trips before either is timed.
  int found = 0;
  for (auto& [a, b] : c.trips) {
    int n = raw.Corners(a, b);
    std::vector<Vec3> path = c.nav.CalculatePath(a, b);
    if (size_t(n) != path.size()) {
      state.SkipWithError("the two sides disagree on a trip's corners");
      return;
    }
    for (int k = 0; k < n; ++k)
      if (std::fabs(raw.straight[k * 3] - path[k].x) > 1e-4f || std::fabs(raw.straight[k * 3 + 2] - path[k].z) > 1e-4f) {
        state.SkipWithError("the two sides disagree on where a corner is");
        return;
      }
    found += n > 0;
  }
  size_t i = 0;
  for (auto _ : state) {
    auto& [a, b] = c.trips[i++ % c.trips.size()];
    benchmark::DoNotOptimize(raw.Corners(a, b));
    benchmark::DoNotOptimize(raw.straight);
  }
  state.counters["trips_with_a_path"] = found;
}

// Into a vector kept between queries, as the agents, the bot and the guiding line ask (raw
// Detour writes into its fixed arrays likewise).
void ThroughEngine(benchmark::State& state) {
  City& c = TheCity();
  size_t i = 0, corners = 0;
  std::vector<Vec3> path;
  for (auto _ : state) {
    auto& [a, b] = c.trips[i++ % c.trips.size()];
    c.nav.CalculatePath(a, b, path);
    corners += path.size();
    benchmark::DoNotOptimize(path.data());
  }
  if (corners == 0) state.SkipWithError("no path in the city");
}

BENCHMARK(Raw)->Name("PathQuery200mCity/raw");
BENCHMARK(ThroughEngine)->Name("PathQuery200mCity/engine");

}  // namespace

ISH_SIDE_BY_SIDE_MAIN()
