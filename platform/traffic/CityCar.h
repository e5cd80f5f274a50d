#pragma once
// A city car (tagged "Car") that drives a lane from waypoint to waypoint at its own speed. It
// looks ahead with a ray: whatever is in front (a car, the robot, a wall) makes it brake so it
// stops `gap` metres short; at a junction whose lights are against it, it waits at the edge.
// While its body is kinematic (someone holds it) it stands still.
// A car left alone on its lane for `carryAfter` seconds is carried along it: its body floats
// clear of the ground with gravity off, so only what meets it costs a contact. Anything that
// touches, lifts, pushes or damages it sets it free again, a body on the ground as before.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Casts.h"
#include "platform/weapons/CheckedValues.h"

namespace ish {

class Collider;
class Rigidbody;
class TrafficJunction;
class TrafficLane;
class TrafficWheels;
struct Collision;
struct DamageRecord;

class CityCar : public Component {
 public:
  enum class State { Driving, Following, Blocked, Waiting, Held, Parked };

  Ref<TrafficLane> lane;                 ///< the lane it drives; none: it stands
  int waypoint = 0;                      ///< the lane point it drives towards
  PositiveFloat speed = 10.0f;           ///< cruising m/s (the lane's limit caps it); default 10
  PositiveFloat acceleration = 4.0f;     ///< m/s²; default 4
  PositiveFloat braking = 12.0f;         ///< m/s²; default 12
  PositiveFloat gap = 4.0f;              ///< metres kept between its front and what is ahead; default 4
  PositiveFloat sight = 16.0f;           ///< metres the ray looks ahead of its front; default 16
  NonNegativeFloat front = 2.2f;         ///< metres from its origin to its front bumper; default 2.2
  NonNegativeFloat eyeHeight = 0.8f;     ///< metres above its origin the ray runs; default 0.8
  PositiveFloat reach = 2.5f;            ///< metres from a waypoint that count as there; default 2.5
  PositiveFloat turnRate = 120.0f;       ///< degrees per second it can turn; default 120
  PositiveFloat carryAfter = 1.0f;       ///< seconds untouched on a flat stretch before it is carried; default 1

  // Puts the car on `l`, heading for waypoint `next`.
  void Begin(TrafficLane* l, int next);
  State state() const { return state_; }
  std::string StateName() const;
  float currentSpeed() const { return speedNow_; }
  // What stopped it last (null: nothing ahead).
  GameObject* obstacle() const { return obstacle_.get(); }
  // Carried along its lane rather than simulated on the ground.
  bool carried() const { return carried_; }
  // Hit by a weapon: whatever the damage, a carried car is set free.
  void ApplyDamage(const DamageRecord& d);

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& c) override;
  void OnCollisionExit(const Collision& c) override;

  static void Bind(TypeBuilder<CityCar>& b);

 private:
  float LookAhead(float wanted, Vec3 pos, Vec3 fwd, float dt);
  float JunctionLimit(float wanted, Vec3 pos, Vec3 heading);
  void Drive(float dt, Vec3 heading, Rigidbody* rb);
  bool Disturbed(const Rigidbody& rb, const TrafficLane* l);
  void Carry(Rigidbody& rb);
  void Release(Rigidbody& rb);
  void CountCalm(Rigidbody& rb, float dt, const TrafficLane* l);
  bool Behind(Vec3 eye, Vec3 fwd, float& distance);
  Rigidbody* Body();
  TrafficWheels* Wheels();

  State state_ = State::Parked;
  float speedNow_ = 0;
  Ref<GameObject> obstacle_;
  Ref<Rigidbody> body_;
  Ref<TrafficWheels> wheels_;
  bool carried_ = false;
  bool knocked_ = false;             // met, hit or damaged since the last step
  bool gravityBefore_ = true;        // the body's own setting, given back when set free
  float calm_ = 0;                   // seconds on a flat stretch with nothing touching it
  float clearAhead_ = 0;             // metres the last look found clear (0: look this step)
  Vec3 clearFrom_, clearHeading_;    // where that look began, and its direction
  Ref<GameObject> behind_;           // the car going the same way the last look met
  Vec3 behindAt_, behindFrom_, behindHeading_;  // where it was, and where and how the look began
  float behindDistance_ = 0;
  CastLine line_;                    // the still shapes along the road ahead, as the last look found them
  Ref<Collider> waitFor_;            // what the last full look found within the gap
  CastAtKeep waitLook_;              // the last look at it
  bool waitForCar_ = false;          // and whether that is a car
  std::vector<Ref<Collider>> touching_;  // bodies in contact now (the ground is not one)
  bool turnKept_ = false;            // `turnOf_` holds the turn the three below were made from
  Quat turnOf_;
  Vec3 turnHeading_;                 // the flat way it faces, of unit length
  float turnHeadingLength_ = 0;      // that length as measured
  bool turnUpright_ = false;
  const Engine* junctionsOf_ = nullptr;  // the engine whose crossings `junctions_` lists
  const std::vector<TrafficJunction*>* junctions_ = nullptr;
};

}  // namespace ish
