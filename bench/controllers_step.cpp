// One physics step of the gameplay scene with a controller of each kind at work: the robot
// walking, the car driving and the flying form (the mini dragon) climbing, driven through the console as a
// player would. The controllers' own per-step work is measured beside the physics step itself.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/console/Console.h"
#include "app/host/Host.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/character/ThirdPersonCharacter.h"
#include "platform/character/ThirdPersonUserControl.h"
#include "game/player/MiniDragonController.h"
#include "platform/flight/HeliController.h"
#include "platform/vehicle/CarController.h"

namespace {

using namespace ish;

struct Driven {
  Host host{HostOptions{.saveDir = {}, .assets = {}}};
  console::Console console{host};
  std::vector<Component*> controllers;
  std::vector<const char*> kinds;

  Driven() {
    for (const char* line : {"load GamePlay", "step 2", "active /PlayerForms/TrainRobot on", "active /PlayerForms/Car on",
                             "active /PlayerForms/Ufo on", "place /PlayerForms/TrainRobot 0 0.1 0 0",
                             "place /PlayerForms/Car 12 0.1 0 0", "place /PlayerForms/Ufo -12 0.5 0 0",
                             "input axis Vertical 1", "input key Space down", "input key R down", "advance 1"})
      console.Execute(line);
    Engine& e = host.engine();
    auto take = [&](auto found, const char* kind) {
      for (Component* c : found)
        if (c->gameObject()->activeInHierarchy()) {
          controllers.push_back(c);
          kinds.push_back(kind);
        }
    };
    take(e.FindObjectsOfType<ThirdPersonUserControl>(), "walk");
    take(e.FindObjectsOfType<ThirdPersonCharacter>(), "walk");
    take(e.FindObjectsOfType<CarController>(), "car");
    take(e.FindObjectsOfType<HeliController>(), "heli");
    take(e.FindObjectsOfType<MiniDragonController>(), "heli");  // the flying form flies as the mini dragon
  }
};

void BM_GamePlayPhysicsStep(benchmark::State& state) {
  Driven d;
  PhysicsWorld& world = *d.host.engine().GetModule<PhysicsWorld>();
  for (auto _ : state) world.FixedStep(d.host.engine());
}
BENCHMARK(BM_GamePlayPhysicsStep);

// Every controller's step; then the walking robot, the car and the flying form alone.
void ControllersStep(benchmark::State& state, const char* kind) {
  Driven d;
  std::vector<Component*> run;
  for (size_t i = 0; i < d.controllers.size(); ++i)
    if (!kind || std::string(kind) == d.kinds[i]) run.push_back(d.controllers[i]);
  state.counters["controllers"] = double(run.size());
  for (auto _ : state)
    for (Component* c : run) c->FixedUpdate();
}
BENCHMARK_CAPTURE(ControllersStep, all, nullptr);
BENCHMARK_CAPTURE(ControllersStep, walk, "walk");
BENCHMARK_CAPTURE(ControllersStep, car, "car");
BENCHMARK_CAPTURE(ControllersStep, heli, "heli");

}  // namespace
