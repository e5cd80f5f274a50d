// City traffic: one frame of a fixed step with 60 cars on a grid of lanes and 40 people on
// footpaths, kept by a traffic manager, beside the bare physics step of the same world.
#include <benchmark/benchmark.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "platform/traffic/CityCar.h"
#include "platform/traffic/Pedestrian.h"
#include "platform/traffic/TrafficJunction.h"
#include "platform/traffic/TrafficLane.h"
#include "platform/traffic/TrafficManager.h"
#include "platform/traffic/TrafficWheels.h"
#include "platform/weapons/ObjectPool.h"
#include "platform/weapons/PoolManager.h"

namespace {

using namespace ish;
// The engine is stepped by this amount per frame, so 100 warm-up frames come to 2 simulated
// seconds.
constexpr float kStep = 0.02f;

// A warmed-up town that each benchmark builds for itself. The engine must be declared before the
// world, because members initialise in declaration order and the world is a module added to that
// engine.
struct City {
  Engine engine{EngineConfig{.echoLog = false}};
  PhysicsWorld& world = engine.AddModule<PhysicsWorld>(engine);
  City() {
    engine.AddModule<Navigation>(engine);
    GameObject* ground = engine.CreateObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    // Centred half a unit down and 1 thick, the box has its top at y = 0, the height of the
    // waypoints. It reaches 150 each way, beyond the outermost lane at x = 86.
    ground->AddComponent<BoxCollider>()->size = {300, 1, 300};
    engine.GetModule<Navigation>()->Bake(engine);
    engine.CreateObject("Pools")->AddComponent<PoolManager>();
    auto* m = engine.CreateObject("Traffic")->AddComponent<TrafficManager>();
    // Six loops around a 3 x 2 grid of blocks, both ways round, and footpaths inside them.
    for (int bx = -1; bx <= 1; ++bx)
      for (int bz = 0; bz <= 1; ++bz) {
        // For bx = -1, bz = 0 the centre is (-60, -30), so the lane runs from x = -86 to -34 and z
        // = -56 to -4. Blocks are 60 apart and loops 52 wide, which leaves 8 between neighbouring
        // lanes.
        float cx = bx * 60.0f, cz = bz * 60.0f - 30.0f, h = 26;
        auto* lane = engine.CreateObject("Lane")->AddComponent<TrafficLane>();
        lane->waypoints.points = {{cx - h, 0, cz - h}, {cx + h, 0, cz - h}, {cx + h, 0, cz + h}, {cx - h, 0, cz + h}};
        m->lanes.emplace_back(lane);
        auto* walk = engine.CreateObject("Path")->AddComponent<TrafficLane>();
        // Half-width 18, so the path lies 8 inside its lane. Its corners are listed in the
        // opposite turning order.
        float p = h - 8;
        walk->waypoints.points = {{cx - p, 0, cz - p}, {cx - p, 0, cz + p}, {cx + p, 0, cz + p}, {cx + p, 0, cz - p}};
        m->footpaths.emplace_back(walk);
        auto* j = engine.CreateObject("Junction")->AddComponent<TrafficJunction>();
        // Sits on the lane's third waypoint, for example (-34, 0, -4) for the first block.
        j->transform().SetPosition({cx + h, 0, cz + h});
        j->radius = 6;
      }
    GameObject* car = engine.CreateObjectIn(engine.assets(), "CityCar");
    car->tag = "Car";
    auto* rb = car->AddComponent<Rigidbody>();
    rb->mass = 1200;
    rb->constraints = kFreezeRotation;
    auto* box = car->AddComponent<BoxCollider>();
    // With a height of 1.4 the box spans 0.1 to 1.5 above the car's origin, so it does not touch
    // the ground when the origin is at y = 0.
    box->center = {0, 0.8f, 0};
    box->size = {2, 1.4f, 4.2f};
    GameObject* sound = engine.CreateObject("EngineSound", car);
    auto* src = sound->AddComponent<AudioSource>();
    src->clip = AudioClip{"Engine", 2.0f};
    src->loop = true;
    src->playOnAwake = false;
    car->AddComponent<TrafficWheels>()->enginesound = sound;
    car->AddComponent<CityCar>()->gap = 3;
    car->AddComponent<ObjectPool>();
    GameObject* walker = engine.CreateObjectIn(engine.assets(), "Walker");
    walker->AddComponent<NavMeshAgent>();
    walker->AddComponent<Pedestrian>();
    walker->AddComponent<ObjectPool>();
    m->carTemplates = {car};
    m->pedestrianTemplates = {walker};
    m->carCount = 60;
    m->pedestrianCount = 40;
    m->minSpawnDistance = 0;
    m->spawnRadius = 200;
    m->recycleRadius = 300;
    m->clearance = 5;
    // Run in the constructor, so the filling stays outside the timed loops.
    for (int i = 0; i < 100; ++i) engine.Frame(kStep);  // fill up over a couple of seconds
  }
  TrafficManager* manager() const { return engine.FindObjectOfType<TrafficManager>(); }
};

void BM_FrameTraffic60Cars40People(benchmark::State& state) {
  City c;
  for (auto _ : state) c.engine.Frame(kStep);
  // Read after the loop, these report how many were really alive at the end, which may differ from
  // the 60 and 40 asked for.
  state.counters["cars"] = c.manager()->LiveCars();
  state.counters["people"] = c.manager()->LivePedestrians();
}
BENCHMARK(BM_FrameTraffic60Cars40People)->Unit(benchmark::kMicrosecond);

void BM_BarePhysicsStepSameCity(benchmark::State& state) {
  City c;
  // Steps the physics module directly instead of through Engine::Frame, after the same warm-up, so
  // the two timings can be compared.
  for (auto _ : state) c.world.FixedStep(c.engine);
}
BENCHMARK(BM_BarePhysicsStepSameCity)->Unit(benchmark::kMicrosecond);

}  // namespace
