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

GameObject* Rocket(Engine& e, float speed, float lifetime) {
  GameObject* t = e.CreateObjectIn(e.assets(), "Rocket");
  t->AddComponent<Rigidbody>()->useGravity = false;
  t->AddComponent<SphereCollider>()->isTrigger = true;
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
  Swarm() {
    world.gravity = {};
    engine.CreateObject("Pools")->AddComponent<PoolManager>();
    for (int i = 0; i < 20; ++i) {
      GameObject* t = engine.CreateObject("Target");
      t->tag = "Enemy";
      t->transform().SetPosition({float(i - 10) * 20, 0, 300});
      t->AddComponent<BoxCollider>()->size = {2, 2, 2};
    }
    GameObject* tmpl = Rocket(engine, 1, 1e6f);
    for (int i = 0; i < 1000; ++i) {
      Vec3 at{float(i % 40) - 20, float((i / 40) % 5), float(i / 200) * 2};
      GameObject* g = PoolManager::Spawn(engine, tmpl, at, Quat{});
      g->GetComponent<Projectile>()->Launch(nullptr, {0, 0, 1}, true);
    }
    engine.Frame(kStep);
  }
};

void BM_Frame1000HomingProjectiles(benchmark::State& state) {
  Swarm s;
  for (auto _ : state) s.engine.Frame(kStep);
  state.counters["projectiles"] = 1000;
}
BENCHMARK(BM_Frame1000HomingProjectiles)->Unit(benchmark::kMicrosecond);

void BM_BarePhysicsStepSameWorld(benchmark::State& state) {
  Swarm s;
  for (auto _ : state) s.world.FixedStep(s.engine);
}
BENCHMARK(BM_BarePhysicsStepSameWorld)->Unit(benchmark::kMicrosecond);

// A launcher firing at 50 shots a second into open space, its rockets living 1 s: once the pool
// holds enough, no shot allocates.
void BM_SteadyFireFromWarmPool(benchmark::State& state) {
  Engine engine{EngineConfig{.echoLog = false}};
  engine.AddModule<PhysicsWorld>(engine).gravity = {};
  engine.CreateObject("Pools")->AddComponent<PoolManager>();
  GameObject* tmpl = Rocket(engine, 40, 1);
  GameObject* gun = engine.CreateObject("Gun");
  auto* w = gun->AddComponent<ProjectileWeapon>();
  w->projectile = tmpl;
  w->rate = 50;
  auto* l = gun->AddComponent<WeaponLauncher>();
  l->weapons.emplace_back(w);
  for (int i = 0; i < 200; ++i) {  // warm: two lifetimes of fire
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
