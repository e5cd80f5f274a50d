// One physics step with 50 moving bodies bouncing in a walled yard and 50 trigger zones,
// callbacks included.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace ish;

void BM_PhysicsStep50Bodies50Triggers(benchmark::State& state) {
  Engine engine{EngineConfig{.echoLog = false}};
  engine.AddModule<PhysicsWorld>(engine);
  GameObject* ground = engine.CreateObject("Ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->size = {60, 1, 60};
  for (int i = 0; i < 50; ++i) {
    GameObject* zone = engine.CreateObject("Zone");
    zone->transform().SetPosition({float(i % 10) * 5 - 22.5f, 1, float(i / 10) * 10 - 20});
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {3, 2, 3};
  }
  for (int i = 0; i < 50; ++i) {
    GameObject* ball = engine.CreateObject("Ball");
    ball->transform().SetPosition({float(i % 10) * 5 - 22.5f, 1.0f + float(i % 3), float(i / 10) * 10 - 18});
    if (i % 2) ball->AddComponent<SphereCollider>();
    else ball->AddComponent<BoxCollider>();
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->velocity = {float(i % 7) - 3, 0, float(i % 5) - 2};
  }
  engine.Step(10);  // settle
  auto& world = *engine.GetModule<PhysicsWorld>();
  for (auto _ : state) world.FixedStep(engine);
}
BENCHMARK(BM_PhysicsStep50Bodies50Triggers);

}  // namespace
