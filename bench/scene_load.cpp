// Cold load of every shipped scene: a fresh game (as at start-up) loads it once. With a warm
// cache (the navigation bake kept on disk by an earlier run) and, reported on its own, the
// bake that a first run pays.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "app/host/Host.h"
#include "engine/core/Engine.h"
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

void ColdLoad(benchmark::State& state, const char* scene) {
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
  for (auto _ : state) {
    state.PauseTiming();
    Navigation::ForgetProcessBakes();  // as a new process: only the disk remembers
    auto host = std::make_unique<Host>(o);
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
}

#define ISH_SCENE(name) BENCHMARK_CAPTURE(ColdLoad, name, #name)->Unit(benchmark::kMillisecond)->Iterations(5)
ISH_SCENE(Startup);
ISH_SCENE(MainMenu);
ISH_SCENE(LevelSelection);
ISH_SCENE(CarShop);
ISH_SCENE(GamePlay);
ISH_SCENE(TestWorld);
ISH_SCENE(Proving);
ISH_SCENE(Sandbox);

}  // namespace
