// One 1/60 s frame of the shipped gameplay scene, headless, with classic level 1's first wave
// alive and fighting the player (the player stands among the robots and is kept alive so the
// fight goes on). Reports microseconds per frame and the multiple of real time.
#include <benchmark/benchmark.h>

#include "app/console/Console.h"
#include "app/host/Host.h"
#include "engine/core/Engine.h"
#include "game/enemies/EnemyRobotShooter.h"
#include "game/gameplay/GameManager.h"

namespace {

using namespace ish;

struct Fight {
  Host host{HostOptions{.saveDir = {}, .assets = {}}};
  console::Console console{host};
  int robots = 0;
  int noticing = 0;

  Fight() {
    for (const char* line : {"pref mode 0", "pref CurrentLevel 0", "load GamePlay", "step 2",
                             "call /GameManager GameManager HideInfoPanel", "advance 2.5"})
      console.Execute(line);
    Engine& e = host.engine();
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->activePlayer) return;
    // The player beside the wave's first robot, near enough to be noticed; the others join in
    // as the fight comes their way.
    std::vector<EnemyRobotShooter*> live;
    for (auto* s : e.FindObjectsOfType<EnemyRobotShooter>())
      if (!s->gameObject()->parent()) live.push_back(s);
    robots = int(live.size());
    if (live.empty()) return;
    Vec3 at = live.front()->transform().position() + Vec3{15, 0, 0};
    console.Execute("place " + gm->activePlayer->Path() + " " + std::to_string(at.x) + " " + std::to_string(at.y) +
                    " " + std::to_string(at.z));
    console.Execute("advance 3");
    for (auto* s : live) noticing += s->isTarget;
  }
};

void BM_GamePlayFrameFirstWaveFighting(benchmark::State& state) {
  Fight f;
  if (f.robots == 0 || f.noticing == 0) {
    state.SkipWithError("the first wave is not fighting");
    return;
  }
  Engine& e = f.host.engine();
  GameManager* gm = GameManager::instance.get();
  for (auto _ : state) {
    gm->playerHealth = 100;  // the fight must not end
    e.Frame(1.0f / 60.0f);
  }
  state.counters["robots"] = f.robots;
  state.counters["fighting"] = f.noticing;
  state.counters["x_realtime"] = benchmark::Counter(double(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GamePlayFrameFirstWaveFighting)->Unit(benchmark::kMicrosecond);

}  // namespace
