#pragma once
// A small physics world with targets that write down the damage they are sent.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "platform/weapons/Damage.h"
#include "platform/weapons/ObjectPool.h"
#include "platform/weapons/PoolManager.h"
#include "platform/weapons/Projectile.h"
#include "platform/weapons/ProjectileWeapon.h"
#include "platform/weapons/WeaponLauncher.h"

namespace ish::test {

// Receives "ApplyDamage" by name only (not a DamageReceiver), as game components may.
class DamageLog : public Component {
 public:
  std::vector<DamageRecord> got;
  void ApplyDamage(const DamageRecord& d) { got.push_back(d); }
  static void Bind(TypeBuilder<DamageLog>& b) { b.Method("ApplyDamage", &DamageLog::ApplyDamage); }
};

class WeaponsTest : public ::testing::Test {
 protected:
  Engine engine{EngineConfig{.echoLog = false}};
  PhysicsWorld& world = engine.AddModule<PhysicsWorld>(engine);

  void SetUp() override { world.gravity = {}; }

  GameObject* Make(const std::string& name, Vec3 pos, GameObject* parent = nullptr) {
    GameObject* g = engine.CreateObject(name, parent);
    g->transform().SetPosition(pos);
    return g;
  }
  // A box with a body that logs its damage.
  DamageLog* Target(const std::string& name, Vec3 pos, bool body = true, const std::string& tag = "Enemy") {
    GameObject* g = Make(name, pos);
    g->tag = tag;
    auto* box = g->AddComponent<BoxCollider>();
    box->size = {2, 2, 2};
    box->ShapeChanged();
    if (body) {
      auto* rb = g->AddComponent<Rigidbody>();
      rb->useGravity = false;
      rb->isKinematic = true;
    }
    return g->AddComponent<DamageLog>();
  }
  // A rocket template: a body, a small trigger sphere and a Projectile.
  GameObject* RocketTemplate(int damage, float blast = 0, bool pooled = false) {
    GameObject* t = engine.CreateObjectIn(engine.assets(), "Rocket");
    auto* rb = t->AddComponent<Rigidbody>();
    rb->useGravity = false;
    t->AddComponent<SphereCollider>()->isTrigger = true;
    auto* p = t->AddComponent<Projectile>();
    p->damage = damage;
    p->speed = 30;
    p->blastRadius = blast;
    p->targetTags = {"Enemy"};
    p->turnRate = 120;
    if (pooled) t->AddComponent<ObjectPool>();
    return t;
  }
  // A shooter at `pos` facing +z with one projectile weapon on a launcher.
  WeaponLauncher* Launcher(Vec3 pos, GameObject* projectile, float rate = 10) {
    GameObject* ship = Make("Ship", pos);
    auto* rb = ship->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    GameObject* gun = Make("Gun", pos, ship);
    auto* w = gun->AddComponent<ProjectileWeapon>();
    w->projectile = projectile;
    w->rate = rate;
    auto* l = gun->AddComponent<WeaponLauncher>();
    l->weapons.emplace_back(w);
    return l;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame();
  }
  void Seconds(double s) { engine.AdvanceGameSeconds(s); }
};

}  // namespace ish::test
