// Cold load of every shipped scene: a fresh game (as at start-up) loads it once. With a warm
// cache (the navigation bake kept on disk by an earlier run) and, reported on their own, the
// bake that a first run pays (bake_ms) and the game's start before the load (start_ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/host/Host.h"
#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"
#include "engine/nav/Navigation.h"

namespace {

using namespace ish;
namespace fs = std::filesystem;

// A save folder of this run alone, removed at the end.
struct TempSave {
  fs::path dir = fs::temp_directory_path() / ("ish_bench_scene_load_" + std::to_string(::getpid()));
  TempSave() { fs::remove_all(dir); }
  ~TempSave() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

fs::path CacheRoot() {
  static TempSave save;
  return save.dir;
}

void ColdLoad(benchmark::State& state, const std::string& scene) {
  HostOptions o{.saveDir = CacheRoot(), .assets = {}};
  double bakeMs = 0;
  {  // the first run of all: nothing kept anywhere yet
    Navigation::ForgetProcessBakes();
    fs::remove_all(CacheRoot() / "navcache");
    Host host(o);
    if (!host.engine().LoadSceneNow(scene).empty()) {
      state.SkipWithError("the scene did not load");
      return;
    }
    if (auto* nav = host.engine().GetModule<Navigation>(); nav && nav->bakeCount() > 0)
      bakeMs = nav->lastBakeSeconds() * 1e3;
  }
  double startMs = 0;  // the game's start before any scene (settings, materials, sounds)
  for (auto _ : state) {
    state.PauseTiming();
    Navigation::ForgetProcessBakes();  // as a new process: only the disk remembers
    auto t0 = std::chrono::steady_clock::now();
    auto host = std::make_unique<Host>(o);
    startMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    state.ResumeTiming();
    host->engine().LoadSceneNow(scene);
    state.PauseTiming();
    // (A scene with nothing to walk on "bakes" nothing in no time, and keeps nothing.)
    if (auto* nav = host->engine().GetModule<Navigation>(); nav && nav->bakeCount() > 0 && nav->hasMesh()) {
      state.SkipWithError("the kept bake was not used: the scene was baked again");
      return;
    }
    host.reset();
    state.ResumeTiming();
  }
  state.counters["bake_ms"] = bakeMs;
  state.counters["start_ms"] = startMs / static_cast<double>(state.iterations());
}

// Every scene the data folder holds, so a new scene is measured without a line here.
const bool kRegistered = [] {
  for (const std::string& name : DataStore(DefaultDataRoot()).SceneNames())
    benchmark::RegisterBenchmark(("ColdLoad/" + name).c_str(), [name](benchmark::State& s) { ColdLoad(s, name); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
  return true;
}();

}  // namespace
