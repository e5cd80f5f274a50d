/*
 * Builds an engine with physics and a ground whose top is at y = 0, then offers builders that
 * place lanes, cars and obstacles on it. Car places and turns an object, shapes it with CarShape
 * and sets it off along its lane; CarShape alone also serves templates. A derived fixture that
 * needs navigation adds that module itself and bakes it after this SetUp, once the ground exists.
 */
#pragma once
// A flat street (a static ground box) with physics and navigation, and builders for lanes,
// city cars, pedestrians and obstacles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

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

namespace ish::test {

class TrafficTest : public ::testing::Test {
 protected:
  Engine engine{EngineConfig{.echoLog = false}};
  // Must stay below engine: members are built in the order they are declared, and this one calls
  // into engine.
  PhysicsWorld& world = engine.AddModule<PhysicsWorld>(engine);

  void SetUp() override {
    GameObject* ground = engine.CreateObject("Ground");
    // The box is 1 high and centred at -0.5, so its top is at y = 0.
    ground->transform().SetPosition({0, -0.5f, 0});
    auto* box = ground->AddComponent<BoxCollider>();
    box->size = {560, 1, 560};
    box->ShapeChanged();
  }

  TrafficLane* Lane(std::vector<Vec3> pts, bool loop = false, float limit = 12) {
    auto* l = engine.CreateObject("Lane")->AddComponent<TrafficLane>();
    l->waypoints.points = std::move(pts);
    l->loop = loop;
    l->speedLimit = limit;
    return l;
  }
  // A car body with its wheels and a looping engine sound, set up as the city's cars are.
  GameObject* CarShape(GameObject* car) {
    car->tag = "Car";
    auto* rb = car->AddComponent<Rigidbody>();
    rb->mass = 1200;
    rb->constraints = kFreezeRotation;
    auto* box = car->AddComponent<BoxCollider>();
    box->center = {0, 0.8f, 0};
    // Centred at 0.8 and 1.4 high, the box spans y 0.1 to 1.5 and so starts clear of the ground.
    box->size = {2, 1.4f, 4.2f};
    box->ShapeChanged();
    GameObject* sound = engine.CreateObject("EngineSound", car);
    auto* src = sound->AddComponent<AudioSource>();
    src->clip = AudioClip{"Engine", 2.0f};
    src->loop = true;
    src->playOnAwake = false;
    auto* w = car->AddComponent<TrafficWheels>();
    w->enginesound = sound;
    car->AddComponent<CityCar>();
    return car;
  }
  CityCar* Car(TrafficLane* lane, Vec3 at, int next, float speed = 10) {
    GameObject* g = engine.CreateObject("CityCar");
    g->transform().SetPosition(at);
    // The height is dropped below so that the car does not pitch. The start must differ from the
    // waypoint in x or z, or there is no direction to face.
    Vec3 to = lane->Point(next) - at;
    g->transform().SetRotation(Quat::LookRotation(Vec3{to.x, 0, to.z}.Normalized()));
    CarShape(g);
    auto* c = g->GetComponent<CityCar>();
    c->speed = speed;
    c->Begin(lane, next);
    return c;
  }
  // A standing thing in the road (the robot, say): a box with a kinematic body.
  GameObject* Obstacle(Vec3 at, const std::string& tag = "Player") {
    GameObject* g = engine.CreateObject("Obstacle");
    g->tag = tag;
    g->transform().SetPosition(at);
    auto* box = g->AddComponent<BoxCollider>();
    // Centre 1 and height 2 put the foot of the box at the object's own position, so y = 0 stands
    // it on the street.
    box->center = {0, 1, 0};
    box->size = {1.5f, 2, 1.5f};
    box->ShapeChanged();
    auto* rb = g->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    return g;
  }
  // Needs a car made by CarShape, as the wheels, the sound object and its source are followed
  // without a null check.
  bool EngineSounding(CityCar* c) {
    return c->GetComponent<TrafficWheels>()->enginesound.get()->GetComponent<AudioSource>()->isPlaying();
  }
  void Seconds(double s) { engine.AdvanceGameSeconds(s); }
};

}  // namespace ish::test
