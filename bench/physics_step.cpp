// One physics world built twice, in raw Bullet and through PhysicsWorld: 50 dynamic bodies
// (boxes and balls, each with its own sideways velocity) fall onto the ground through 50
// static trigger volumes. Both sides run the same 100 steps from the same start and report
// the same things: trigger overlaps and contacts that begin or end, and every body's pose
// read back. The run ends with both figures and their ratio.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "bench/SideBySide.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace ish;

constexpr int kSteps = 100;
constexpr float kDt = 0.02f;

struct Layout {
  Vec3 zone[50];
  Vec3 ball[50];
  Vec3 velocity[50];
  bool sphere[50];
};

Layout MakeLayout() {
  Layout l{};
  for (int i = 0; i < 50; ++i) {
    l.zone[i] = {float(i % 10) * 5 - 22.5f, 1, float(i / 10) * 10 - 20};
    l.ball[i] = {float(i % 10) * 5 - 22.5f, 3.0f + float(i % 3), float(i / 10) * 10 - 20};
    l.velocity[i] = {float(i % 7) - 3, 0, float(i % 5) - 2};
    l.sphere[i] = i % 2;
  }
  return l;
}
const Layout kLayout = MakeLayout();

// ---- raw Bullet -------------------------------------------------------------------------

struct RawWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape groundShape{btVector3(30, 0.5f, 30)};
  btBoxShape zoneShape{btVector3(1.5f, 1, 1.5f)};
  btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
  btSphereShape ballShape{0.5f};
  btCollisionObject ground;
  std::vector<std::unique_ptr<btCollisionObject>> zones;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::set<std::pair<const void*, const void*>> triggers, contacts;
  std::vector<btTransform> poses;
  size_t changes = 0;

  RawWorld() {
    world.setGravity(btVector3(0, -9.81f, 0));
    ground.setCollisionShape(&groundShape);
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    world.addCollisionObject(&ground, btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    for (int i = 0; i < 50; ++i) {
      auto z = std::make_unique<btCollisionObject>();
      z->setCollisionShape(&zoneShape);
      Vec3 p = kLayout.zone[i];
      z->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      z->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      // A static volume pairs with moving things only.
      world.addCollisionObject(z.get(), btBroadphaseProxy::SensorTrigger,
                               btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::KinematicFilter);
      zones.push_back(std::move(z));
    }
    for (int i = 0; i < 50; ++i) {
      btCollisionShape* shape = kLayout.sphere[i] ? static_cast<btCollisionShape*>(&ballShape) : &boxShape;
      btVector3 inertia;
      shape->calculateLocalInertia(1, inertia);
      Vec3 p = kLayout.ball[i];
      auto b = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, shape, inertia));
      b->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      Vec3 v = kLayout.velocity[i];
      b->setLinearVelocity(btVector3(v.x, v.y, v.z));
      b->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(b.get());
      bodies.push_back(std::move(b));
    }
    poses.resize(bodies.size());
  }
  ~RawWorld() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& z : zones) world.removeCollisionObject(z.get());
    world.removeCollisionObject(&ground);
  }

  void Step() {
    world.stepSimulation(kDt, 1, kDt);
    for (size_t i = 0; i < bodies.size(); ++i) poses[i] = bodies[i]->getWorldTransform();
    std::set<std::pair<const void*, const void*>> t, c;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      bool touching = false;
      for (int k = 0; k < m->getNumContacts() && !touching; ++k) touching = m->getContactPoint(k).getDistance() <= 0.005f;
      if (!touching) continue;
      const void* a = m->getBody0();
      const void* b = m->getBody1();
      if (b < a) std::swap(a, b);
      bool sensor = !m->getBody0()->hasContactResponse() || !m->getBody1()->hasContactResponse();
      (sensor ? t : c).insert({a, b});
    }
    for (auto& p : t) changes += !triggers.count(p);
    for (auto& p : c) changes += !contacts.count(p);
    for (auto& p : triggers) changes += !t.count(p);
    for (auto& p : contacts) changes += !c.count(p);
    triggers = std::move(t);
    contacts = std::move(c);
  }
};

// Broadphase pairs at the end are reported too: the two sides should hold about as many (stale
// pairs cost a narrow test each per step).
void Raw(benchmark::State& state) {
  size_t changes = 0;
  int pairs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<RawWorld>();
    w->Step();  // as the engine's side: one step before the timed ones
    w->changes = 0;
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) w->Step();
    state.PauseTiming();
    changes = w->changes;
    pairs = w->world.getPairCache()->getNumOverlappingPairs();
    w.reset();
    state.ResumeTiming();
  }
  state.counters["steps"] = kSteps;
  state.counters["changes"] = double(changes);
  state.counters["pairs"] = pairs;
}

// ---- through the engine ---------------------------------------------------------------

// Counts what the engine reports, so both sides do something with every report.
class Counter : public Component {
 public:
  size_t* changes = nullptr;
  void OnTriggerEnter(Collider&) override { ++*changes; }
  void OnTriggerExit(Collider&) override { ++*changes; }
  void OnCollisionEnter(const Collision&) override { ++*changes; }
  void OnCollisionExit(const Collision&) override { ++*changes; }
  static void Bind(TypeBuilder<Counter>&) {}
};
ISH_COMPONENT(Counter)

struct EngineWorld {
  Engine engine{EngineConfig{.frameDt = kDt, .echoLog = false}};
  PhysicsWorld& world = engine.AddModule<PhysicsWorld>(engine);
  size_t changes = 0;

  EngineWorld() {
    GameObject* ground = engine.CreateObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {60, 1, 60};
    for (int i = 0; i < 50; ++i) {
      GameObject* zone = engine.CreateObject("Zone");
      zone->transform().SetPosition(kLayout.zone[i]);
      auto* box = zone->AddComponent<BoxCollider>();
      box->isTrigger = true;
      box->size = {3, 2, 3};
    }
    for (int i = 0; i < 50; ++i) {
      GameObject* ball = engine.CreateObject("Ball");
      ball->transform().SetPosition(kLayout.ball[i]);
      if (kLayout.sphere[i]) ball->AddComponent<SphereCollider>();
      else ball->AddComponent<BoxCollider>();
      auto* rb = ball->AddComponent<Rigidbody>();
      rb->velocity = kLayout.velocity[i];
      // Each report counted once: on the ball's side (the volumes and the ground hear it too).
      ball->AddComponent<Counter>()->changes = &changes;
    }
  }
};

void ThroughEngine(benchmark::State& state) {
  size_t changes = 0;
  int pairs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<EngineWorld>();
    w->world.FixedStep(w->engine);  // applies the shape sizes set after the colliders joined
    w->changes = 0;
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) w->world.FixedStep(w->engine);
    state.PauseTiming();
    changes = w->changes;
    pairs = w->world.broadphasePairs();
    w.reset();
    state.ResumeTiming();
  }
  state.counters["steps"] = kSteps;
  state.counters["changes"] = double(changes);
  state.counters["pairs"] = pairs;
}

BENCHMARK(Raw)->Name("PhysicsStep50Bodies50Triggers_x100/raw")->Unit(benchmark::kMicrosecond);
BENCHMARK(ThroughEngine)->Name("PhysicsStep50Bodies50Triggers_x100/engine")->Unit(benchmark::kMicrosecond);

}  // namespace

ISH_SIDE_BY_SIDE_MAIN()
