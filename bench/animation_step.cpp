// The animation step: many robots with the shipped robot controller walking, each frame moving
// their states on and posing their limbs (with a crossfade now and then). Reports the time per
// animator per frame and the heap allocations a frame makes once running.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/AllocCount.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectPath.h"

namespace {

using namespace ish;

// Builds the joints a controller's clips name below `root` (shapes do not matter to the step).
void Joints(Engine& e, GameObject* root, const AnimatorController& c) {
  for (const std::string& path : c.parts) {
    GameObject* at = root;
    for (const std::string& seg : objpath::Segments(path)) {
      Transform* t = at->transform().Find(seg);
      at = t ? t->gameObject() : e.CreateObject(seg, at);
    }
  }
}

void BM_RobotsWalking(benchmark::State& state) {
  Engine e{EngineConfig{.echoLog = false}};
  std::string err;
  std::shared_ptr<const AnimatorController> ctrl = AnimatorControllers::Of(e).Get("Robot", err);
  if (!ctrl) {
    state.SkipWithError(err.c_str());
    return;
  }
  const int n = static_cast<int>(state.range(0));
  std::vector<Animator*> animators;
  for (int i = 0; i < n; ++i) {
    GameObject* g = e.CreateObject("Robot" + std::to_string(i));
    g->SetActive(false);
    Joints(e, g, *ctrl);
    Animator* a = g->AddComponent<Animator>();
    a->controller = "Robot";
    g->SetActive(true);
    animators.push_back(a);
  }
  e.Step(2);
  int frame = 0;
  long long before = ish::bench::allocations.load();
  for (auto _ : state) {
    // Every robot starts and stops walking every 40 frames, so crossfades run all the time.
    if (frame % 20 == 0)
      for (Animator* a : animators) a->SetFloat("Speed", (frame / 20) % 2 ? 0.0f : 3.0f);
    e.Step(1);
    ++frame;
  }
  state.counters["allocs/frame"] = static_cast<double>(ish::bench::allocations.load() - before) / frame;
  state.counters["animators"] = n;
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RobotsWalking)->Arg(1)->Arg(16)->Arg(64);

}  // namespace
