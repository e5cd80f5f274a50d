// How many times faster than real time the bot plays headless: the shipped gameplay scene,
// classic level 1 with its first wave alive, one core. The counter `x_realtime` is the multiple.
#include <benchmark/benchmark.h>

#include "app/bot/Bot.h"
#include "app/host/Host.h"
#include "engine/prefs/Prefs.h"

namespace {

void BM_BotPlaysAtAMultipleOfRealTime(benchmark::State& state) {
  ish::HostOptions o;
  o.assets = ISH_SOURCE_DIR "/data";
  ish::Host host(o);
  ish::Engine& e = host.engine();
  host.prefs().SetInt("mode", 0);
  host.prefs().SetInt("CurrentLevel", static_cast<int>(state.range(0)));
  ish::Bot bot(host, ish::BotPlan{}, [&](const ish::InputOp& op) { (void)ish::Apply(e, op); });
  if (!e.LoadSceneNow("GamePlay").empty()) {
    state.SkipWithError("the gameplay scene did not load");
    return;
  }
  // Into the level: the objective closed and the first wave in.
  for (int i = 0; i < 300; ++i) {
    bot.Think();
    e.Frame();
    bot.AfterFrame();
  }
  double simulated = 0;
  for (auto _ : state) {
    for (int i = 0; i < 60; ++i) {
      bot.Think();
      e.Frame();
      bot.AfterFrame();
    }
    simulated += 60 * o.frameDt;
  }
  state.counters["x_realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["enemies"] = static_cast<double>(e.FindGameObjectsWithTag("Enemy").size());
}
BENCHMARK(BM_BotPlaysAtAMultipleOfRealTime)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
