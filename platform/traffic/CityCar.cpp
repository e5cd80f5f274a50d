#include "platform/traffic/CityCar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/physics/Casts.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "platform/traffic/TrafficJunction.h"
#include "platform/traffic/TrafficLane.h"
#include "platform/traffic/TrafficWheels.h"
#include "platform/weapons/Damage.h"

namespace ish {

namespace {
Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
// Vertical speed (m/s) a carried car never reaches unless something lifted or pushed it, and
// that a car resting on the ground is carried from.
constexpr float kResting = 0.01f;
// Vertical speed a car on the ground stays under while it drives: its contact with the ground
// now and then lets it drop for a step (a few millimetres).
constexpr float kSettling = 0.25f;
// A stretch no steeper than this (metres of rise over the stretch) counts as flat: a carried
// car keeps its height, so it must be set free before a ramp.
constexpr float kFlatRise = 0.01f;
// `to` is at least 0 and the lane has two points or more; past its end is its last point.
bool FlatStretch(const TrafficLane& l, int to) {
  const int last = l.Count() - 1;
  int from = to > 0 ? to - 1 : (l.loop ? last : -1);
  const std::vector<Vec3>& p = l.waypoints.points;
  return from >= 0 && std::fabs(p[size_t(std::min(to, last))].y - p[size_t(std::min(from, last))].y) <= kFlatRise;
}
// Headings closer than this (a millimetre over a metre) look along the same line.
constexpr float kSameHeading = 0.9999995f;
// Metres a car may shift across its heading in a step and still be on the line it was seen on.
constexpr float kSideways = 0.002f;
// Upright: tilted less than a tenth of a degree (the y of its up axis).
constexpr float kUpright = 0.999998f;
// Upright and facing `dir` to within a hundred-thousandth of a radian: a millimetre over a
// hundred metres of lane.
bool Facing(bool upright, Vec3 heading, Vec3 dir) {
  return upright && Dot(heading, dir) > 0 && std::fabs(Cross(heading, dir).y) < 1e-5f;
}
// A cosine above this is an angle under 19.9 degrees, clear of the 20 at which corners slow
// the car whatever the rounding of the arc cosine.
constexpr float kWellInsideCorner = 0.9403f;
// Nothing pushes: every component is zero of either sign, as `v == Vec3{}` has it, told from
// the bits at once (a NaN is not zero either way).
bool Unpushed(const Vec3& v) {
  uint32_t b[3];
  std::memcpy(b, &v, sizeof b);
  return ((b[0] | b[1] | b[2]) << 1) == 0;
}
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
      .Field("carryAfter", &CityCar::carryAfter)
      .Method("state", &CityCar::StateName)
      .Method("carried", &CityCar::carried)
      .Method("ApplyDamage", &CityCar::ApplyDamage)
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

// Looked up once and kept while they live (a look-up each step cost more than the driving),
// and looked up again in a copy of the car, whose kept ones are the original's.
inline Rigidbody* CityCar::Body() { return KeptComponent(body_); }

inline TrafficWheels* CityCar::Wheels() { return KeptComponent(wheels_); }

void CityCar::OnEnable() {
  speedNow_ = 0;
  obstacle_ = nullptr;
  state_ = State::Parked;
  carried_ = knocked_ = false;
  calm_ = 0;
  clearAhead_ = 0;
  behind_ = nullptr;
  waitFor_ = nullptr;
  touching_.clear();
}

// Handed back to its pool (or switched off) while carried: the body gets its own settings
// back, so the next copy handed out starts as a body on the ground.
void CityCar::OnDisable() {
  if (Rigidbody* rb = Body(); rb && carried_) Release(*rb);
  touching_.clear();
}

void CityCar::OnCollisionEnter(const Collision& c) {
  if (!c.rigidbody || !c.collider) return;  // the ground and walls: a free car rests and drives on them
  knocked_ = true;
  touching_.emplace_back(c.collider);
}

void CityCar::OnCollisionExit(const Collision& c) {
  std::erase_if(touching_, [&](const Ref<Collider>& r) { return r.get() == c.collider; });
}

void CityCar::ApplyDamage(const DamageRecord&) { knocked_ = true; }

// Whatever today would knock a car about: a touch, a lift, a push, a hold, a hit.
bool CityCar::Disturbed(const Rigidbody& rb, const TrafficLane* l) {
  return knocked_ || rb.isKinematic || std::fabs(rb.velocity.y) > kResting || !Unpushed(rb.pendingForce) ||
         !Unpushed(rb.pendingTorque) || !l || l->Count() < 2 || waypoint < 0 || !FlatStretch(*l, waypoint);
}

void CityCar::Carry(Rigidbody& rb) {
  gravityBefore_ = rb.useGravity;
  rb.useGravity = false;
  rb.ignoreStatic = true;
  rb.velocity.y = 0;
  carried_ = true;
}

void CityCar::Release(Rigidbody& rb) {
  rb.useGravity = gravityBefore_;
  rb.ignoreStatic = false;
  carried_ = false;
  calm_ = 0;
}

// A free car goes back to being carried once it has driven a flat stretch untouched for a
// while, resting on the ground (so it is carried at the height it rests at).
void CityCar::CountCalm(Rigidbody& rb, float dt, const TrafficLane* l) {
  std::erase_if(touching_, [](const Ref<Collider>& r) { return !r || !r->isActiveAndEnabled(); });
  if (knocked_ || rb.isKinematic || std::fabs(rb.velocity.y) > kSettling || !touching_.empty() ||
      !Unpushed(rb.pendingForce) || !Unpushed(rb.pendingTorque)) {
    calm_ = 0;
    return;
  }
  calm_ += dt;
  if (calm_ >= carryAfter && std::fabs(rb.velocity.y) <= kResting && !Disturbed(rb, l)) Carry(rb);
}

void CityCar::Begin(TrafficLane* l, int next) {
  lane = l;
  waypoint = l ? std::clamp(next, 0, std::max(0, l->Count() - 1)) : 0;
  speedNow_ = 0;
  state_ = State::Driving;
}

// `pos` and `fwd` are where the car is and the flat way it faces, as the step found them.
float CityCar::LookAhead(float wanted, Vec3 pos, Vec3 fwd, float dt) {
  obstacle_ = nullptr;
  PhysicsWorld* physics = engine().GetModule<PhysicsWorld>();
  if (!physics) physics = PhysicsOf(engine());  // says once that there is none
  // Standing for the lights already: nothing ahead could slow it more.
  if (!physics || wanted <= 0) {
    clearAhead_ = 0;
    behind_ = nullptr;
    waitFor_ = nullptr;
    return wanted;
  }
  Vec3 eye = pos + fwd * front + Vec3{0, eyeHeight, 0};
  // Only what is nearer than the gap plus the braking distance from the wanted speed slows the
  // car; the ray need not look farther (a shorter ray meets fewer shapes).
  float reach = std::min<float>(sight, gap + wanted * wanted / (2.0f * braking) + 0.05f);
  const float drive = (std::max(speedNow_, wanted) + acceleration * dt) * dt;
  const float look = std::min<float>(sight, reach + drive);
  // Held up within its gap by what the last look found: while that is still there, whatever
  // else is ahead is nearer still and holds it up the same, so that alone is looked at.
  if (Collider* c = waitFor_.get()) {
    RaycastHit h;
    if (CastAt(*physics, *c, eye, fwd, look, h, waitLook_) && h.distance <= gap) {
      behind_ = nullptr;
      obstacle_ = DamageTarget(*c);
      state_ = waitForCar_ ? State::Following : State::Blocked;
      return 0;
    }
    waitFor_ = nullptr;
  }
  // A clear look reaches a step's drive farther than needed, so on a straight road the next
  // step may go by it: the stretch it needs was seen clear one step ago (a driver glances every
  // 0.04 s at an empty road, every step at anything in front).
  if (clearAhead_ > 0 && Dot(fwd, clearHeading_) > kSameHeading && reach <= clearAhead_ - Distance(eye, clearFrom_)) {
    clearAhead_ = 0;
    return wanted;
  }
  // Behind a car going the same way, seen one step ago, its bumper is where that car has
  // since driven to: the next step goes by the look the same way.
  if (float d; Behind(eye, fwd, d)) {
    if (d > reach) return wanted;
    obstacle_ = behind_.get();
    float limit = StoppingSpeed(d - gap, braking);
    if (limit >= wanted) return wanted;
    state_ = State::Following;
    return limit;
  }
  // The nearest solid shape ahead that is not the car's own: the cast leaves out the car and
  // triggers before any shape test, as most of what a ray crosses in the street is either.
  RaycastHit h;
  if (!CastExcept(*physics, eye, fwd, 0, look, gameObject(), h, line_)) {
    clearAhead_ = look;
    clearFrom_ = eye;
    clearHeading_ = fwd;
    return wanted;
  }
  clearAhead_ = 0;
  GameObject* what = DamageTarget(*h.collider);
  obstacle_ = what;
  bool car = what && what->GetComponent<CityCar>();
  if (car && Dot(Flat(what->transform().forward()).Normalized(), fwd) > kSameHeading) {
    behind_ = what;
    behindAt_ = what->transform().position();
    behindFrom_ = eye;
    behindHeading_ = fwd;
    behindDistance_ = h.distance;
  }
  if (h.distance <= gap) {
    waitFor_ = h.collider;
    waitForCar_ = car;
  }
  float limit = StoppingSpeed(h.distance - gap, braking);
  if (limit < wanted) {
    state_ = car ? State::Following : State::Blocked;
    return limit;
  }
  return wanted;
}

// The distance to the car seen ahead at the last look, from how far each has gone since, when
// both still point the same way and neither has moved sideways; once only, then it looks again.
bool CityCar::Behind(Vec3 eye, Vec3 fwd, float& distance) {
  GameObject* ahead = behind_.get();
  behind_ = nullptr;
  if (!ahead || !ahead->activeInHierarchy() || Dot(fwd, behindHeading_) <= kSameHeading ||
      Dot(Flat(ahead->transform().forward()).Normalized(), fwd) <= kSameHeading)
    return false;
  Vec3 itsMove = ahead->transform().position() - behindAt_, myMove = eye - behindFrom_;
  auto sideways = [&](Vec3 m) { return (m - fwd * Dot(m, fwd)).SqrMagnitude() > kSideways * kSideways; };
  if (sideways(itsMove) || sideways(myMove)) return false;
  distance = behindDistance_ + Dot(itsMove, fwd) - Dot(myMove, fwd);
  return true;
}

float CityCar::JunctionLimit(float wanted, Vec3 pos, Vec3 heading) {
  // The list is the engine's own and lives as long as it; found once.
  if (junctionsOf_ != &engine()) {
    junctionsOf_ = &engine();
    junctions_ = &TrafficJunction::Live(engine());
  }
  // Beyond the braking distance from the wanted speed (and a margin over any rounding) a
  // crossing cannot slow the car: no root is needed to know.
  const float need = wanted * wanted / (2.0f * braking);
  // Summed across the ground only: `heading` is flat, so the heights add exactly nothing.
  for (TrafficJunction* j : *junctions_) {
    const Vec3 c = j->centre();
    const float tx = c.x - pos.x, tz = c.z - pos.z;
    if (tx * heading.x + tz * heading.z <= 0) continue;  // behind
    const float sqr = tx * tx + tz * tz, far = (j->radius + need + 0.51f) * 1.001f;
    if (sqr > far * far) continue;
    float d = std::sqrt(sqr);
    if (d <= j->radius) continue;  // inside: clear it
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
  Rigidbody* rb = Body();
  TrafficLane* l = lane.get();
  if (rb && carried_ && Disturbed(*rb, l)) Release(*rb);
  if (rb && rb->isKinematic) {  // held by whatever touches it
    knocked_ = false;
    calm_ = 0;
    speedNow_ = 0;
    state_ = State::Held;
    if (TrafficWheels* w = Wheels()) w->Roll(0, dt);
    return;
  }
  Vec3 pos;
  Quat rot;
  transform().GetPositionAndRotation(pos, rot);
  // What the turn gives is made again only when the turn changed (a carried car keeps it).
  if (!turnKept_ || std::memcmp(&rot, &turnOf_, sizeof rot) != 0) {
    turnKept_ = true;
    turnOf_ = rot;
    turnHeading_ = Flat(rot * Vec3::Forward()).Normalized();
    turnHeadingLength_ = turnHeading_.Magnitude();
    turnUpright_ = (rot * Vec3::Up()).y > kUpright;
  }
  Vec3 heading = turnHeading_;
  float wanted = 0;
  Vec3 to;
  float toSqr = 0, toLength = 0;
  bool onLane = l && l->Count() >= 2 && waypoint >= 0;
  if (onLane) {
    to = Flat(l->Point(waypoint) - pos);
    toSqr = to.SqrMagnitude();
    toLength = std::sqrt(toSqr);
    if (toLength < reach) {
      waypoint = l->Next(waypoint);
      onLane = waypoint >= 0;
      if (onLane) {
        to = Flat(l->Point(waypoint) - pos);
        toSqr = to.SqrMagnitude();
        toLength = std::sqrt(toSqr);
      }
    }
  }
  if (!onLane) {
    state_ = State::Parked;
  } else {
    state_ = State::Driving;
    wanted = std::min<float>(speed, l->speedLimit);
    // Corners are taken slowly: the sharper the turn still ahead, the slower. The angle is
    // Angle(heading, to) to the bit; well inside 20 degrees its arc cosine is not needed.
    if (float d = turnHeadingLength_ * toLength; d >= 1e-9f) {
      float c = Clamp(Dot(heading, to) / d, -1.0f, 1.0f);
      if (c <= kWellInsideCorner) {
        float angle = std::acos(c) * kRad2Deg;
        if (angle > 20.0f) wanted *= std::max(0.3f, 1.0f - angle / 180.0f);
      }
    }
    wanted = JunctionLimit(wanted, pos, heading);
    wanted = LookAhead(wanted, pos, heading, dt);
    // Turning is done at the car's own rate towards the waypoint. A car standing upright and
    // facing it already (on a straight, nearly always) keeps its turn: made again, it would
    // differ in its last bits at most.
    if (toSqr > 1e-4f) {
      const Vec3 dir = toLength > 1e-6f ? to / toLength : Vec3{};
      if (!Facing(turnUpright_, heading, dir)) {
        Quat now = Quat::LookRotation(heading);
        Quat turned = Quat::RotateTowards(now, Quat::LookRotation(dir), turnRate * dt);
        if (rb) rb->MoveRotation(turned);
        else transform().SetRotation(turned);
        heading = Flat(turned * Vec3::Forward()).Normalized();
      }
    }
  }
  if (speedNow_ < wanted) speedNow_ = std::min(wanted, speedNow_ + acceleration * dt);
  else speedNow_ = std::max(wanted, speedNow_ - braking * dt);
  Drive(dt, heading, rb);
  if (rb && !carried_) CountCalm(*rb, dt, l);
  knocked_ = false;
  if (TrafficWheels* w = Wheels()) w->Roll(speedNow_, dt);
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
