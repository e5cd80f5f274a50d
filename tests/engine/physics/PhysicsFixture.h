#pragma once
// A small world for the physics tests, and a component that writes down what it hears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace ish::test {

class ContactLog : public Component {
 public:
  std::vector<std::string> heard;  // "enter Other", "stay Other", ...
  std::vector<Collision> collisions;
  void OnTriggerEnter(Collider& o) override { heard.push_back("enter " + o.gameObject()->name); }
  void OnTriggerStay(Collider& o) override { heard.push_back("stay " + o.gameObject()->name); }
  void OnTriggerExit(Collider& o) override { heard.push_back("exit " + o.gameObject()->name); }
  void OnCollisionEnter(const Collision& c) override {
    heard.push_back("hit " + c.gameObject->name);
    collisions.push_back(c);
  }
  void OnCollisionExit(const Collision& c) override { heard.push_back("part " + c.gameObject->name); }
  std::vector<std::string> Take() { return std::exchange(heard, {}); }
  static void Bind(TypeBuilder<ContactLog>&) {}
};

class PhysicsTest : public ::testing::Test {
 protected:
  Engine engine{EngineConfig{.echoLog = false}};
  PhysicsWorld& world = engine.AddModule<PhysicsWorld>(engine);

  GameObject* Make(const std::string& name, Vec3 pos) {
    GameObject* g = engine.CreateObject(name);
    g->transform().SetPosition(pos);
    return g;
  }
  template <class C>
  C* Shape(GameObject* g, bool trigger = false) {
    C* c = g->AddComponent<C>();
    c->isTrigger = trigger;
    c->ShapeChanged();
    return c;
  }
  // One physics step (the engine runs it inside a frame of exactly one step).
  void PhysicsStep() { engine.Frame(engine.time().fixedDeltaTime); }
};

}  // namespace ish::test
