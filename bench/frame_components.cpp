// One frame over 10 000 components with per-frame calls. Items per second is calls per
// second, so the cost of one call can be read off and kept low.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"

namespace ish {

class Spinner : public Component {
 public:
  float angle = 0;
  void Update() override { angle += time().deltaTime; }
  static void Bind(TypeBuilder<Spinner>&) {}
};
ISH_COMPONENT(Spinner)

// Every hook of a frame: a physics step each frame (frame time = fixed step), per frame, late.
class Busy : public Component {
 public:
  int steps = 0, frames = 0, lates = 0;
  void FixedUpdate() override { ++steps; }
  void Update() override { ++frames; }
  void LateUpdate() override { ++lates; }
  static void Bind(TypeBuilder<Busy>&) {}
};
ISH_COMPONENT(Busy)

// A component with no per-frame hook costs nothing per frame.
class Idle : public Component {
 public:
  static void Bind(TypeBuilder<Idle>&) {}
};
ISH_COMPONENT(Idle)

namespace {
constexpr int kComponents = 10000;

template <class C>
void Populate(Engine& e, int perObject) {
  for (int i = 0; i < kComponents / perObject; ++i) {
    GameObject* g = e.CreateObject("Obj");
    for (int k = 0; k < perObject; ++k) g->AddComponent<C>();
  }
  e.Frame();  // first-frame calls out of the way
}

template <class C>
void BM_Frame(benchmark::State& state) {
  const int perObject = static_cast<int>(state.range(0));
  Engine e(EngineConfig{.frameDt = 0.02f, .echoLog = false});
  Populate<C>(e, perObject);
  for (auto _ : state) e.Frame();
  state.SetItemsProcessed(state.iterations() * kComponents);
}

// No items: components without per-frame hooks are never visited, whatever their number.
void BM_FrameIdle(benchmark::State& state) {
  Engine e(EngineConfig{.echoLog = false});
  Populate<Idle>(e, 1);
  for (auto _ : state) e.Frame();
}

void BM_FrameHalfInactive(benchmark::State& state) {
  Engine e(EngineConfig{.echoLog = false});
  Populate<Spinner>(e, 1);
  int i = 0;
  e.ForEachObject([&](GameObject& g) {
    if (i++ % 2) g.SetActive(false);
  });
  for (auto _ : state) e.Frame();
  state.SetItemsProcessed(state.iterations() * kComponents / 2);
}
}  // namespace

// range(0): components per object (1: 10 000 objects; 10: 1 000 objects).
BENCHMARK(BM_Frame<Spinner>)->Arg(1)->Arg(10);
BENCHMARK(BM_Frame<Busy>)->Arg(1);
BENCHMARK(BM_FrameIdle);
BENCHMARK(BM_FrameHalfInactive);

}  // namespace ish
