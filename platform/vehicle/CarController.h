#pragma once
// Car physics controller: a Rigidbody carried by raycast suspension, one ray per wheel, with
// engine force, brake, steering that narrows with speed, reverse, a top speed, a hand brake,
// anti-roll (side forces act at the height of the centre of mass, so normal turns don't flip
// it) and a way back onto the wheels when it does go over.
//
// Inputs, each frame: the axes "Vertical" (gas forward / back) and "Horizontal" (steer), the
// dashboard's buttons "Gas", "Brake", "SteerLeft", "SteerRight", and "HandBrake". Pressing
// against the motion brakes; once stopped it reverses. `canDrive` false leaves it coasting.
//   car->speed();   // m/s along its heading, negative in reverse
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "platform/vehicle/CarWheel.h"

namespace ish {

class Rigidbody;

class CarController : public Component {
 public:
  std::vector<CarWheel> wheels;
  float acceleration = 6.0f;      ///< m/s² the engine gives at full gas, at low speed
  float topSpeed = 30.0f;         ///< m/s forward
  float reverseSpeed = 8.0f;      ///< m/s backward
  float brakeDeceleration = 12.0f;  ///< m/s² on the brake
  float maxSteerAngle = 35.0f;    ///< degrees at a standstill
  float highSpeedSteerAngle = 8.0f;  ///< degrees at top speed
  float steerSpeed = 180.0f;      ///< degrees per second the wheels turn toward the stick
  float suspensionLength = 0.35f; ///< metres of travel
  float suspensionStiffness = 45.0f;  ///< 1/s²: spring per metre of compression, per unit of mass on the wheel
  float suspensionDamping = 6.0f;     ///< 1/s
  float grip = 1.4f;              ///< side friction, times the load on the wheel
  float handBrakeGrip = 0.35f;    ///< fraction of the rear grip left on the hand brake
  float antiRoll = 0.85f;         ///< 0..1: how far side forces are raised toward the centre of mass
  float rollingResistance = 0.15f;  ///< 1/s of coasting speed lost
  float turnInPlaceRate = 0.0f;   ///< degrees per second it turns on the spot (tanks); 0: never
  bool canDrive = true;           ///< false: no engine, no steering (the brake still holds)
  Ref<GameObject> steeringModel;  ///< turns about its up axis with the steering (a bike's fork and handlebar); may be none

  float speed() const { return speed_; }            ///< m/s along the heading
  float KPH() const { return speed_ * 3.6f; }
  int groundedWheels() const { return grounded_; }
  float steerAngle() const { return steer_; }
  // Rights a car lying on its side or roof: a little higher, upright, at rest.
  void ResetCar();

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  static void Bind(TypeBuilder<CarController>& b);

 private:
  struct WheelState {
    float compression = 0;  // metres
    float spin = 0;         // degrees
    bool grounded = false;
    Quat baseRotation;      // the model's own rotation
  };
  void ReadInput(float& throttle, float& steer, bool& handBrake) const;
  void Upright(Rigidbody& rb, float dt);

  Ref<Rigidbody> body_;
  std::vector<WheelState> state_;
  Quat steeringBase_;  // the steering model's own rotation
  float speed_ = 0, steer_ = 0, upsideDownFor_ = 0;
  int grounded_ = 0;
};

}  // namespace ish
