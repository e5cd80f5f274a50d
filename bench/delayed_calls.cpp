// 10 000 pending delayed calls by name: what they cost a frame while they wait, and what
// scheduling and firing them costs. Items per second is calls per second.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"

namespace ish {

class Ticker : public Component {
 public:
  int ticks = 0;
  void Tick() { ++ticks; }
  static void Bind(TypeBuilder<Ticker>& b) { b.Method("Tick", &Ticker::Tick); }
};
ISH_COMPONENT(Ticker)

namespace {
constexpr int kCalls = 10000;

std::vector<Ticker*> MakeTickers(Engine& e, int n) {
  std::vector<Ticker*> out;
  for (int i = 0; i < n; ++i) out.push_back(e.CreateObject("T")->AddComponent<Ticker>());
  return out;
}

// Frames while 10 000 calls wait far in the future: the queue's per-frame cost.
void BM_FrameWithPendingCalls(benchmark::State& state) {
  Engine e(EngineConfig{.echoLog = false});
  auto tickers = MakeTickers(e, 100);
  for (int i = 0; i < kCalls; ++i) tickers[i % 100]->Invoke("Tick", 1e6 + i);
  e.Frame();
  for (auto _ : state) e.Frame();
  state.counters["pending"] = static_cast<double>(e.scheduler().PendingInvokes());
}

// Schedules 10 000 calls due next frame and runs the frame that fires them.
void BM_ScheduleAndFire(benchmark::State& state) {
  Engine e(EngineConfig{.echoLog = false});
  auto tickers = MakeTickers(e, 100);
  e.Frame();
  for (auto _ : state) {
    for (int i = 0; i < kCalls; ++i) tickers[i % 100]->Invoke("Tick", 0);
    e.Frame();
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}

// 10 000 repeating calls that all fall due every frame.
void BM_RepeatingEveryFrame(benchmark::State& state) {
  Engine e(EngineConfig{.frameDt = 0.02f, .echoLog = false});
  auto tickers = MakeTickers(e, 100);
  for (int i = 0; i < kCalls; ++i) tickers[i % 100]->InvokeRepeating("Tick", 0.02, 0.02);
  e.Frame();
  for (auto _ : state) e.Frame();
  state.SetItemsProcessed(state.iterations() * kCalls);
}

// Cancelling by name on components that each hold 100 pending calls.
void BM_CancelInvoke(benchmark::State& state) {
  Engine e(EngineConfig{.echoLog = false});
  auto tickers = MakeTickers(e, 100);
  for (auto _ : state) {
    for (int i = 0; i < kCalls; ++i) tickers[i % 100]->Invoke("Tick", 1e6);
    for (Ticker* t : tickers) t->CancelInvoke("Tick");
    e.Frame();
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
}  // namespace

BENCHMARK(BM_FrameWithPendingCalls);
BENCHMARK(BM_ScheduleAndFire);
BENCHMARK(BM_RepeatingEveryFrame);
BENCHMARK(BM_CancelInvoke);

}  // namespace ish
