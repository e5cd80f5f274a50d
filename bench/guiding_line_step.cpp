// The guiding line's per-step work in the first open-world task of the gameplay scene: a path
// over the navigation mesh, the line through its corners, the texture's scroll and tiling;
// beside it the bare path query it is built on. Reached through the console as a player would.
#include <benchmark/benchmark.h>

#include "app/console/Console.h"
#include "app/host/Host.h"
#include "engine/core/Engine.h"
#include "engine/nav/Navigation.h"
#include "game/gameplay/AutoPathDrawerTavrel.h"

namespace {

using namespace ish;

struct Guided {
  Host host{HostOptions{.saveDir = {}, .assets = {}}};
  console::Console console{host};
  AutoPathDrawerTavrel* line = nullptr;

  Guided() {
    for (const char* cmd : {"pref mode 2", "pref CurrentLevel_OpenWorld 0", "load GamePlay", "step 2", "advance 15.2",
                            "press /HUD/Calling/Answer", "advance 1.6", "press /HUD/OpenWorldInfoPanel/Close",
                            "press /HUD/MessagePrompt/OK", "advance 1"})
      console.Execute(cmd);
    for (auto* d : host.engine().FindObjectsOfType<AutoPathDrawerTavrel>())
      if (d->isActiveAndEnabled()) line = d;
  }
};

void BM_GuidingLineStep(benchmark::State& state) {
  Guided g;
  if (!g.line) {
    state.SkipWithError("no guiding line is drawing");
    return;
  }
  for (auto _ : state) g.line->FixedUpdate();
  state.counters["corners"] = double(g.line->path.size());
}
BENCHMARK(BM_GuidingLineStep);

void BM_GuidingLinePathQuery(benchmark::State& state) {
  Guided g;
  if (!g.line || !g.line->playerPos || !g.line->destinationPos) {
    state.SkipWithError("no guiding line is drawing");
    return;
  }
  Navigation& nav = *g.host.engine().GetModule<Navigation>();
  Vec3 from = g.line->playerPos->transform().position(), to = g.line->destinationPos->transform().position();
  for (auto _ : state) benchmark::DoNotOptimize(nav.CalculatePath(from, to));
}
BENCHMARK(BM_GuidingLinePathQuery);

}  // namespace
