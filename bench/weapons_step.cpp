// Weapons: one frame of a fixed step with 1 000 homing projectiles in flight, beside the bare
// physics step of the same world; and steady fire from warm pools, counting allocations.
#include <benchmark/benchmark.h>

#include "bench/AllocCount.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "platform/weapons/ObjectPool.h"
#include "platform/weapons/PoolManager.h"
#include "platform/weapons/Projectile.h"
#include "platform/weapons/ProjectileWeapon.h"
#include "platform/weapons/WeaponLauncher.h"

namespace {

using namespace ish;
constexpr float kStep = 0.02f;  // one frame of exactly one fixed step

GameObject* Rocket(Engine& e, float speed, float lifetime, bool trigger = true) {
  GameObject* t = e.CreateObjectIn(e.assets(), "Rocket");
  t->AddComponent<Rigidbody>()->useGravity = false;
  if (trigger) t->AddComponent<SphereCollider>()->isTrigger = true;
  auto* p = t->AddComponent<Projectile>();
  p->speed = speed;
  p->lifetime = lifetime;
  p->targetTags = {"Enemy"};
  p->homingAngle = 60;
  p->homingRange = 400;
  t->AddComponent<ObjectPool>();
  return t;
}

// 1 000 slow rockets in a block, each homing on one of 20 targets far beyond them.
struct Swarm {
  Engine engine{EngineConfig{.echoLog = false}};
  PhysicsWorld& world = engine.AddModule<PhysicsWorld>(engine);
  explicit Swarm(bool triggers) {
    world.gravity = {};
    engine.CreateObject("Pools")->AddComponent<PoolManager>();
    for (int i = 0; i < 20; ++i) {
      GameObject* t = engine.CreateObject("Target");
      t->tag = "Enemy";
      t->transform().SetPosition({float(i - 10) * 20, 0, 300});
      t->AddComponent<BoxCollider>()->size = {2, 2, 2};
    }
    GameObject* tmpl = Rocket(engine, 1, 1e6f, triggers);
    for (int i = 0; i < 1000; ++i) {
      // 4 m apart, so their trigger spheres do not touch each other.
    Vec3 at{float(i % 40) * 4 - 80, float((i / 40) % 5) * 4, float(i / 200) * 4};
      GameObject* g = PoolManager::Spawn(engine, tmpl, at, Quat{});
      g->GetComponent<Projectile>()->Launch(nullptr, {0, 0, 1}, true);
    }
    engine.Frame(kStep);
  }
};

// Arg 1: each rocket also carries a trigger sphere (so things can run into it); arg 0: it only
// sweeps its ray ahead.
void BM_Frame1000HomingProjectiles(benchmark::State& state) {
  Swarm s(state.range(0) != 0);
  for (auto _ : state) s.engine.Frame(kStep);
  state.counters["projectiles"] = 1000;
}
BENCHMARK(BM_Frame1000HomingProjectiles)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BarePhysicsStepSameWorld(benchmark::State& state) {
  Swarm s(state.range(0) != 0);
  for (auto _ : state) s.world.FixedStep(s.engine);
}
BENCHMARK(BM_BarePhysicsStepSameWorld)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A launcher held down at 10 shots a second into open space, its rockets living 1 s; each
// iteration is one frame. Counts the allocations per shot once the pool is warm (the pool
// itself reuses its copies; what remains comes from bodies joining and leaving the physics
// world as copies wake and sleep, see BM_ProbeSpawnAllocations).
void BM_SteadyFireFromWarmPool(benchmark::State& state) {
  Engine engine{EngineConfig{.echoLog = false}};
  engine.AddModule<PhysicsWorld>(engine).gravity = {};
  engine.CreateObject("Pools")->AddComponent<PoolManager>();
  GameObject* tmpl = Rocket(engine, 45, 1);
  GameObject* gun = engine.CreateObject("Gun");
  auto* w = gun->AddComponent<ProjectileWeapon>();
  w->projectile = tmpl;
  w->rate = 10;
  auto* l = gun->AddComponent<WeaponLauncher>();
  l->weapons.emplace_back(w);
  for (int i = 0; i < 200; ++i) {  // warm: four lifetimes of fire
    l->LaunchWeapon(0);
    engine.Frame(kStep);
  }
  long long shots = 0;
  long long before = ish::bench::allocations.load();
  for (auto _ : state) {
    shots += l->LaunchWeapon(0) ? 1 : 0;
    engine.Frame(kStep);
  }
  long long made = ish::bench::allocations.load() - before;
  state.counters["shots"] = static_cast<double>(shots);
  state.counters["allocs_per_shot"] = shots ? static_cast<double>(made) / static_cast<double>(shots) : 0.0;
}
BENCHMARK(BM_SteadyFireFromWarmPool)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
// Where steady fire allocates: a frame of flight alone (arg 1: homing, which gathers the
// tagged objects once a step), and one spawn and hand-back alone.
void BM_ProbeFlightAllocations(benchmark::State& state) {
  Engine engine{EngineConfig{.echoLog = false}};
  engine.AddModule<PhysicsWorld>(engine).gravity = {};
  engine.CreateObject("Pools")->AddComponent<PoolManager>();
  GameObject* tmpl = Rocket(engine, 1, 1e6f);
  for (int i = 0; i < 50; ++i) PoolManager::Spawn(engine, tmpl, {float(i) * 3, 0, 0}, Quat{})->GetComponent<Projectile>()->Launch(nullptr, {0, 0, 1}, state.range(0) != 0);
  engine.Frame(kStep);
  long long before = ish::bench::allocations.load(), frames = 0;
  for (auto _ : state) { engine.Frame(kStep); ++frames; }
  state.counters["allocs_per_frame"] = double(ish::bench::allocations.load() - before) / double(frames);
}
BENCHMARK(BM_ProbeFlightAllocations)->Arg(0)->Arg(1);
void BM_ProbeSpawnAllocations(benchmark::State& state) {
  Engine engine{EngineConfig{.echoLog = false}};
  engine.AddModule<PhysicsWorld>(engine).gravity = {};
  engine.CreateObject("Pools")->AddComponent<PoolManager>();
  GameObject* tmpl = Rocket(engine, 1, 1e6f);
  PoolManager::Despawn(PoolManager::Spawn(engine, tmpl, {}, Quat{}));
  engine.Frame(kStep);
  long long before = ish::bench::allocations.load(), n = 0;
  for (auto _ : state) { PoolManager::Despawn(PoolManager::Spawn(engine, tmpl, {}, Quat{})); ++n; }
  state.counters["allocs_per_spawn"] = double(ish::bench::allocations.load() - before) / double(n);
}
BENCHMARK(BM_ProbeSpawnAllocations);
}  // namespace
