// One physics step of the gameplay scene with a controller of each kind at work: the robot
// walking, the car driving and the flying form climbing, driven through the console as a
// player would. The controllers' own per-step work is measured beside the physics step itself.
#include <benchmark/benchmark.h>

#include "app/console/Console.h"
#include "app/host/Host.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/character/ThirdPersonCharacter.h"
#include "platform/character/ThirdPersonUserControl.h"
#include "platform/flight/HeliController.h"
#include "platform/vehicle/CarController.h"

namespace {

using namespace ish;

struct Driven {
  Host host{HostOptions{.saveDir = {}, .assets = {}}};
  console::Console console{host};
  std::vector<Component*> controllers;

  Driven() {
    for (const char* line : {"load GamePlay", "step 2", "active /PlayerForms/TrainRobot on", "active /PlayerForms/Car on",
                             "active /PlayerForms/Ufo on", "place /PlayerForms/TrainRobot 0 0.1 0 0",
                             "place /PlayerForms/Car 12 0.1 0 0", "place /PlayerForms/Ufo -12 0.5 0 0",
                             "input axis Vertical 1", "input key Space down", "advance 1"})
      console.Execute(line);
    Engine& e = host.engine();
    for (auto* c : e.FindObjectsOfType<ThirdPersonUserControl>()) controllers.push_back(c);
    for (auto* c : e.FindObjectsOfType<ThirdPersonCharacter>()) controllers.push_back(c);
    for (auto* c : e.FindObjectsOfType<CarController>()) controllers.push_back(c);
    for (auto* c : e.FindObjectsOfType<HeliController>()) controllers.push_back(c);
    std::erase_if(controllers, [](Component* c) { return !c->gameObject()->activeInHierarchy(); });
  }
};

void BM_GamePlayPhysicsStep(benchmark::State& state) {
  Driven d;
  PhysicsWorld& world = *d.host.engine().GetModule<PhysicsWorld>();
  for (auto _ : state) world.FixedStep(d.host.engine());
}
BENCHMARK(BM_GamePlayPhysicsStep);

void BM_GamePlayControllersStep(benchmark::State& state) {
  Driven d;
  state.counters["controllers"] = double(d.controllers.size());
  for (auto _ : state)
    for (Component* c : d.controllers) c->FixedUpdate();
}
BENCHMARK(BM_GamePlayControllersStep);

}  // namespace
