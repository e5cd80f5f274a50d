#include "platform/traffic/CityCar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Casts.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "platform/traffic/TrafficJunction.h"
#include "platform/traffic/TrafficLane.h"
#include "platform/traffic/TrafficWheels.h"
#include "platform/weapons/Damage.h"

namespace ish {

namespace {
Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
// Highest speed from which `braking` still stops within `room` metres.
float StoppingSpeed(float room, float braking) { return room <= 0 ? 0.0f : std::sqrt(2.0f * braking * room); }
}  // namespace

void CityCar::Bind(TypeBuilder<CityCar>& b) {
  b.Field("lane", &CityCar::lane)
      .Field("waypoint", &CityCar::waypoint)
      .Field("speed", &CityCar::speed)
      .Field("acceleration", &CityCar::acceleration)
      .Field("braking", &CityCar::braking)
      .Field("gap", &CityCar::gap)
      .Field("sight", &CityCar::sight)
      .Field("front", &CityCar::front)
      .Field("eyeHeight", &CityCar::eyeHeight)
      .Field("reach", &CityCar::reach)
      .Field("turnRate", &CityCar::turnRate)
      .Method("state", &CityCar::StateName)
      .Method("currentSpeed", &CityCar::currentSpeed)
      .Method("obstacle", &CityCar::obstacle);
}
ISH_COMPONENT(CityCar)

std::string CityCar::StateName() const {
  switch (state_) {
    case State::Driving: return "driving";
    case State::Following: return "following";
    case State::Blocked: return "blocked";
    case State::Waiting: return "waiting";
    case State::Held: return "held";
    case State::Parked: return "parked";
  }
  return "parked";
}

void CityCar::OnEnable() {
  speedNow_ = 0;
  obstacle_ = nullptr;
  state_ = State::Parked;
}

void CityCar::Begin(TrafficLane* l, int next) {
  lane = l;
  waypoint = l ? std::clamp(next, 0, std::max(0, l->Count() - 1)) : 0;
  speedNow_ = 0;
  state_ = State::Driving;
}

float CityCar::LookAhead(float wanted) {
  obstacle_ = nullptr;
  PhysicsWorld* physics = PhysicsOf(engine());
  if (!physics) return wanted;
  Vec3 fwd = Flat(transform().forward()).Normalized();
  Vec3 eye = transform().position() + fwd * front + Vec3{0, eyeHeight, 0};
  // The nearest solid shape ahead that is not the car's own: the cast leaves out the car and
  // triggers before any shape test, as most of what a ray crosses in the street is either.
  RaycastHit h;
  if (!CastExcept(*physics, eye, fwd, 0, sight, gameObject(), h)) return wanted;
  GameObject* what = DamageTarget(*h.collider);
  obstacle_ = what;
  float limit = StoppingSpeed(h.distance - gap, braking);
  if (limit < wanted) {
    bool car = what && what->GetComponent<CityCar>();
    state_ = car ? State::Following : State::Blocked;
    return limit;
  }
  return wanted;
}

float CityCar::JunctionLimit(float wanted, Vec3 pos, Vec3 heading) {
  for (TrafficJunction* j : TrafficJunction::Live(engine())) {
    Vec3 to = Flat(j->transform().position() - pos);
    float d = to.Magnitude();
    if (d <= j->radius || Dot(to, heading) <= 0) continue;  // inside (clear it) or behind
    float room = d - j->radius - 0.5f;
    float limit = StoppingSpeed(room, braking);
    if (limit >= wanted || j->Open(heading)) continue;
    state_ = State::Waiting;
    wanted = limit;
  }
  return wanted;
}

void CityCar::FixedUpdate() {
  const float dt = time().fixedDeltaTime;
  auto* rb = GetComponent<Rigidbody>();
  TrafficLane* l = lane.get();
  if (rb && rb->isKinematic) {  // held by whatever touches it
    speedNow_ = 0;
    state_ = State::Held;
    if (auto* w = GetComponent<TrafficWheels>()) w->Roll(0, dt);
    return;
  }
  Vec3 pos = transform().position();
  Vec3 heading = Flat(transform().forward()).Normalized();
  float wanted = 0;
  if (l && l->Count() >= 2 && waypoint >= 0) {
    if (Flat(l->Point(waypoint) - pos).Magnitude() < reach) waypoint = l->Next(waypoint);
  }
  if (!l || l->Count() < 2 || waypoint < 0) {
    state_ = State::Parked;
  } else {
    state_ = State::Driving;
    Vec3 to = Flat(l->Point(waypoint) - pos);
    wanted = std::min<float>(speed, l->speedLimit);
    // Corners are taken slowly: the sharper the turn still ahead, the slower.
    float angle = Angle(heading, to);
    if (angle > 20.0f) wanted *= std::max(0.3f, 1.0f - angle / 180.0f);
    wanted = JunctionLimit(wanted, pos, heading);
    wanted = LookAhead(wanted);
    // Turning is done at the car's own rate towards the waypoint.
    if (to.SqrMagnitude() > 1e-4f) {
      Quat now = Quat::LookRotation(heading);
      Quat turned = Quat::RotateTowards(now, Quat::LookRotation(to.Normalized()), turnRate * dt);
      if (rb) rb->MoveRotation(turned);
      else transform().SetRotation(turned);
      heading = Flat(turned * Vec3::Forward()).Normalized();
    }
  }
  if (speedNow_ < wanted) speedNow_ = std::min(wanted, speedNow_ + acceleration * dt);
  else speedNow_ = std::max(wanted, speedNow_ - braking * dt);
  Drive(dt, heading, rb);
  if (auto* w = GetComponent<TrafficWheels>()) w->Roll(speedNow_, dt);
}

void CityCar::Drive(float dt, Vec3 heading, Rigidbody* rb) {
  if (rb) {
    rb->velocity = heading * speedNow_ + Vec3{0, rb->velocity.y, 0};
    rb->angularVelocity = {};
  } else {
    transform().SetPosition(transform().position() + heading * (speedNow_ * dt));
  }
}

}  // namespace ish
