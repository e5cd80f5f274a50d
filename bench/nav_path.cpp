// One path query across the test world, corner to corner around the blocks.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace ish;

void BM_PathAcrossTestWorld(benchmark::State& state) {
  Engine engine{EngineConfig{.echoLog = false}};
  engine.AddModule<PhysicsWorld>(engine);
  auto& nav = engine.AddModule<Navigation>(engine);
  DataStore store{std::filesystem::path(ISH_SOURCE_DIR) / "data"};
  if (!store.Attach(engine).empty() || !engine.LoadSceneNow("TestWorld").empty()) {
    state.SkipWithError("TestWorld did not load");
    return;
  }
  size_t corners = 0;
  for (auto _ : state) {
    auto path = nav.CalculatePath({-28, 0, -28}, {15, 2, -15});
    corners = path.size();
    benchmark::DoNotOptimize(path.data());
  }
  if (corners == 0) state.SkipWithError("no path across the test world");
  state.counters["corners"] = double(corners);
}
BENCHMARK(BM_PathAcrossTestWorld);

}  // namespace
