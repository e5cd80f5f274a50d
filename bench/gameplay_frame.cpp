// One 1/60 s frame of the shipped gameplay scene, headless, with classic level 1's first wave
// alive and fighting the player (the player stands among the robots and is kept alive so the
// fight goes on). Reports microseconds per frame and the multiple of real time. Each repetition
// plays the same first minute of the fight from a fresh load, so every figure measures the same
// frames; `fighting_at_end` and `alive_at_end` show the wave was still at it.
#include <benchmark/benchmark.h>

#include "bench/FirstWave.h"

namespace {

using namespace ish;

void BM_GamePlayFrameFirstWaveFighting(benchmark::State& state) {
  bench::FirstWave f;
  if (!f.fighting()) {
    state.SkipWithError("the first wave is not fighting");
    return;
  }
  Engine& e = f.host.engine();
  for (auto _ : state) {
    f.KeepPlayerAlive();
    e.Frame(1.0f / 60.0f);
  }
  state.counters["robots"] = f.robots;
  state.counters["fighting"] = f.noticing;
  state.counters["fighting_at_end"] = f.Fighting();
  state.counters["alive_at_end"] = f.Alive();
  state.counters["x_realtime"] = benchmark::Counter(double(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GamePlayFrameFirstWaveFighting)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(60 * 60)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
