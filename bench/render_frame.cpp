// The shipped gameplay scene drawn in a window at 1280 x 720, with classic level 1's first
// wave alive and on screen. Reports frames per second and the share of a frame spent in game
// logic, physics, drawing (commands issued and rasterised: the GL is finished before the clock
// stops) and showing the frame. Beside it, the same frame drawn without the game step, and
// the floor of this GL: an empty frame of full-screen clears at the same size.
// Without a display or OpenGL it says why and skips; the program still exits 0.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/FirstWave.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/render/window/GlWindow.h"

namespace {

using namespace ish;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280, kHeight = 720;

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Where the time of one frame went, in seconds, summed over the measured frames.
struct Split {
  double physics = 0, draw = 0, present = 0, total = 0;
  Clock::time_point fixedStart, drawStart;
};

// Last in the fixed-step pass (made after the scene is up), so its stamp marks where the
// physics step begins.
class FixedStepEndProbe : public Component {
 public:
  Split* split = nullptr;
  void FixedUpdate() override {
    if (split) split->fixedStart = Clock::now();
  }
};

// After the physics module in the fixed step, and around the window in the draw step.
class PhysicsDoneProbe : public Module {
 public:
  explicit PhysicsDoneProbe(Split& s) : s_(s) {}
  void FixedStep(Engine&) override { s_.physics += std::chrono::duration<double>(Clock::now() - s_.fixedStart).count(); }

 private:
  Split& s_;
};
class DrawStartProbe : public Module {
 public:
  explicit DrawStartProbe(Split& s) : s_(s) {}
  void Render(Engine&) override { s_.drawStart = Clock::now(); }

 private:
  Split& s_;
};
class DrawDoneProbe : public Module {
 public:
  explicit DrawDoneProbe(Split& s) : s_(s) {}
  void Render(Engine&) override {
    glFinish();  // the software rasteriser works behind the calls; count its work here
    s_.draw += Since(s_.drawStart);
  }

 private:
  Split& s_;
};

struct DrawnFight {
  bench::FirstWave fight;
  Split split;
  GlWindow* window = nullptr;
  std::string error;

  DrawnFight() {
    Engine& e = fight.host.engine();
    Screen::Set(e, kWidth, kHeight);
    if (!fight.fighting()) {
      error = "the first wave is not fighting";
      return;
    }
    e.AddModule<PhysicsDoneProbe>(split);
    e.AddModule<DrawStartProbe>(split);
    window = &e.AddModule<GlWindow>();
    e.AddModule<DrawDoneProbe>(split);
    GlWindow::Options o;
    o.width = kWidth;
    o.height = kHeight;
    o.vsync = false;
    o.data = fight.host.store().root();
    if (!window->Open(e, o, error)) {
      window = nullptr;
      return;
    }
    if (Screen::Width(e) != kWidth || Screen::Height(e) != kHeight)
      error = "the window is " + std::to_string(Screen::Width(e)) + " x " + std::to_string(Screen::Height(e));
    e.CreateObject("RenderBenchProbe")->AddComponent<FixedStepEndProbe>()->split = &split;
  }
};

// One scene for the whole run: loading it and warming the GL take longer than a measurement.
DrawnFight& Shared() {
  static std::unique_ptr<DrawnFight> f = std::make_unique<DrawnFight>();
  return *f;
}

bool Ready(benchmark::State& state, DrawnFight& f) {
  if (!f.window || !f.error.empty()) {
    state.SkipWithError(("skipped: " + f.error).c_str());
    return false;
  }
  return true;
}

void Report(benchmark::State& state, const DrawnFight& f, const Split& s) {
  const auto& last = f.window->lastFrame();
  state.counters["draws"] = last.drawCalls;
  state.counters["tris"] = double(last.triangles);
  if (s.total <= 0) return;
  state.counters["fps"] = double(state.iterations()) / s.total;
  state.counters["ms"] = 1000 * s.total / double(state.iterations());
  const double drawn = s.draw + s.present;
  state.counters["draw_pct"] = 100 * s.draw / s.total;
  state.counters["present_pct"] = 100 * s.present / s.total;
  state.counters["physics_pct"] = 100 * s.physics / s.total;
  state.counters["logic_pct"] = 100 * (s.total - drawn - s.physics) / s.total;
}

// The game frame as a player sees it: step, draw, show.
void BM_GamePlayFrameDrawn(benchmark::State& state) {
  DrawnFight& f = Shared();
  if (!Ready(state, f)) return;
  Engine& e = f.fight.host.engine();
  f.split = {};
  for (auto _ : state) {
    f.fight.KeepPlayerAlive();
    const auto start = Clock::now();
    e.Frame(1.0f / 60.0f);
    const auto shown = Clock::now();
    f.window->Present();
    f.split.present += Since(shown);
    f.split.total += Since(start);
  }
  state.counters["robots"] = f.fight.robots;
  Report(state, f, f.split);
}
BENCHMARK(BM_GamePlayFrameDrawn)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The same picture drawn again and again without stepping the game: the drawing alone.
void BM_GamePlayDrawOnly(benchmark::State& state) {
  DrawnFight& f = Shared();
  if (!Ready(state, f)) return;
  Engine& e = f.fight.host.engine();
  Split s;
  for (auto _ : state) {
    const auto start = Clock::now();
    f.window->Render(e);
    glFinish();
    s.draw += Since(start);
    const auto shown = Clock::now();
    f.window->Present();
    s.present += Since(shown);
    s.total += Since(start);
  }
  Report(state, f, s);
}
BENCHMARK(BM_GamePlayDrawOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// The floor: colour, depth and stencil cleared over the whole frame, then shown.
void BM_EmptyFrameClears(benchmark::State& state) {
  DrawnFight& f = Shared();
  if (!Ready(state, f)) return;
  Split s;
  for (auto _ : state) {
    const auto start = Clock::now();
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.3f, 0.5f, 0.8f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glFinish();
    f.window->Present();
    s.total += Since(start);
  }
  state.counters["fps"] = double(state.iterations()) / s.total;
  state.counters["ms"] = 1000 * s.total / double(state.iterations());
}
BENCHMARK(BM_EmptyFrameClears)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);

}  // namespace
