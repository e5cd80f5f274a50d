#include "platform/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Casts.h"
#include "engine/physics/Rigidbody.h"
#include "platform/controls/TouchInput.h"

namespace ish {

ISH_COMPONENT(CarController)

void CarController::Bind(TypeBuilder<CarController>& b) {
  b.Field("wheels", &CarController::wheels)
      .Field("acceleration", &CarController::acceleration)
      .Field("topSpeed", &CarController::topSpeed)
      .Field("reverseSpeed", &CarController::reverseSpeed)
      .Field("brakeDeceleration", &CarController::brakeDeceleration)
      .Field("maxSteerAngle", &CarController::maxSteerAngle)
      .Field("highSpeedSteerAngle", &CarController::highSpeedSteerAngle)
      .Field("steerSpeed", &CarController::steerSpeed)
      .Field("suspensionLength", &CarController::suspensionLength)
      .Field("suspensionStiffness", &CarController::suspensionStiffness)
      .Field("suspensionDamping", &CarController::suspensionDamping)
      .Field("grip", &CarController::grip)
      .Field("handBrakeGrip", &CarController::handBrakeGrip)
      .Field("antiRoll", &CarController::antiRoll)
      .Field("rollingResistance", &CarController::rollingResistance)
      .Field("turnInPlaceRate", &CarController::turnInPlaceRate)
      .Field("canDrive", &CarController::canDrive)
      .Field("steeringModel", &CarController::steeringModel)
      .Method("speed", &CarController::speed)
      .Method("KPH", &CarController::KPH)
      .Method("groundedWheels", &CarController::groundedWheels)
      .Method("steerAngle", &CarController::steerAngle)
      .Method("ResetCar", &CarController::ResetCar);
}

void CarController::Awake() {
  state_.assign(wheels.size(), {});
  for (size_t i = 0; i < wheels.size(); ++i)
    if (GameObject* m = wheels[i].model.get()) state_[i].baseRotation = m->transform().localRotation;
  if (GameObject* s = steeringModel.get()) steeringBase_ = s->transform().localRotation;
}

void CarController::OnEnable() {
  steer_ = 0;
  upsideDownFor_ = 0;
  if (state_.size() != wheels.size()) Awake();
}

void CarController::ReadInput(float& throttle, float& steer, bool& handBrake) const {
  const TouchInput& in = InputOf(engine());
  throttle = Clamp(in.GetAxis("Vertical") + (in.GetButton("Gas") ? 1.f : 0.f) - (in.GetButton("Brake") ? 1.f : 0.f),
                   -1, 1);
  steer = Clamp(in.GetAxis("Horizontal") + (in.GetButton("SteerRight") ? 1.f : 0.f) -
                    (in.GetButton("SteerLeft") ? 1.f : 0.f),
                -1, 1);
  handBrake = in.GetButton("HandBrake");
}

void CarController::ResetCar() {
  auto* rb = GetComponent<Rigidbody>();
  if (!rb) return;
  const Vec3 f = transform().forward();
  const Vec3 flat = Vec3{f.x, 0, f.z}.SqrMagnitude() > 1e-6f ? Vec3{f.x, 0, f.z}.Normalized() : Vec3::Forward();
  rb->velocity = {};
  rb->angularVelocity = {};
  rb->MoveRotation(Quat::LookRotation(flat));
  rb->MovePosition(rb->position() + Vec3::Up() * 1.0f);
  upsideDownFor_ = 0;
}

void CarController::Upright(Rigidbody& rb, float dt) {
  // Over on its side or roof and nearly still for two seconds: back on the wheels.
  if (transform().up().y < 0.3f && rb.velocity.Magnitude() < 1.5f) upsideDownFor_ += dt;
  else upsideDownFor_ = 0;
  if (upsideDownFor_ > 2.0f) ResetCar();
}

void CarController::FixedUpdate() {
  // Found once; a copy of this component (a copied object) finds its own.
  Rigidbody* rb = KeptComponent(body_);
  PhysicsWorld* world = PhysicsOf(engine());
  if (!rb || rb->isKinematic || !world) return;
  if (state_.size() != wheels.size()) Awake();
  const float dt = engine().time().fixedDeltaTime;
  float throttle = 0, steerIn = 0;
  bool handBrake = false;
  ReadInput(throttle, steerIn, handBrake);
  if (!canDrive) throttle = steerIn = 0;

  const Transform& t = transform();
  const Vec3 up = t.up(), fwd = t.forward(), com = rb->position();
  speed_ = Dot(rb->velocity, fwd);
  const float speedFrac = Clamp01(std::abs(speed_) / std::max(topSpeed, 0.1f));
  const float steerTarget = steerIn * LerpF(maxSteerAngle, highSpeedSteerAngle, speedFrac);
  steer_ += Clamp(steerTarget - steer_, -steerSpeed * dt, steerSpeed * dt);

  // Gas against the motion brakes; gas from a standstill or along the motion drives.
  const bool braking = (throttle < -0.05f && speed_ > 0.5f) || (throttle > 0.05f && speed_ < -0.5f);
  int drives = 0;
  for (const CarWheel& w : wheels) drives += w.drive ? 1 : 0;
  const float n = float(std::max<size_t>(wheels.size(), 1));
  const float massPerWheel = rb->mass / n;

  Vec3 force, torque;
  auto push = [&](Vec3 f, Vec3 at) {
    force += f;
    torque += Cross(at - com, f);
  };
  grounded_ = 0;
  for (size_t i = 0; i < wheels.size(); ++i) {
    const CarWheel& w = wheels[i];
    WheelState& s = state_[i];
    const Vec3 mount = t.TransformPoint(w.position);
    const float reach = suspensionLength + w.radius;
    RaycastHit hit;
    const float before = s.compression;
    s.grounded = CastExcept(*world, mount, -up, 0, reach, gameObject(), hit);
    s.compression = s.grounded ? reach - hit.distance : 0;
    if (!s.grounded) continue;
    ++grounded_;
    const float rate = (s.compression - before) / dt;
    const float load = std::max(0.0f, massPerWheel * (suspensionStiffness * s.compression + suspensionDamping * rate));
    push(up * load, hit.point);

    // The wheel's own heading on the ground.
    const Quat steerRot = w.steer ? Quat::AngleAxis(steer_, up) : Quat::Identity();
    Vec3 wf = steerRot * fwd;
    wf = (wf - hit.normal * Dot(wf, hit.normal)).Normalized();
    const Vec3 ws = Cross(hit.normal, wf).Normalized();
    const Vec3 pv = rb->GetPointVelocity(hit.point);
    const float vLong = Dot(pv, wf), vSide = Dot(pv, ws);
    // Side forces act higher up, toward the centre of mass: the car leans less in turns.
    const Vec3 sideAt = hit.point + up * (Dot(com - hit.point, up) * Clamp01(antiRoll));

    float gripHere = grip;
    if (handBrake && w.rear) gripHere *= handBrakeGrip;
    const float maxFriction = gripHere * load;
    // Cancel most of the slide each step; all of it at once makes the body shudder.
    const float side = Clamp(-vSide * massPerWheel / dt * 0.6f, -maxFriction, maxFriction);
    push(ws * side, sideAt);

    float longF = -vLong * rollingResistance * massPerWheel;
    if (braking || (handBrake && w.rear)) {
      const float stop = std::abs(vLong) * massPerWheel / dt;
      longF = -std::copysign(std::min(brakeDeceleration * massPerWheel, stop), vLong);
    } else if (w.drive && drives > 0 && std::abs(throttle) > 0.05f) {
      const float limit = throttle > 0 ? topSpeed : reverseSpeed;
      // The push fades as the car nears its top speed.
      const float fade = Clamp01(1 - std::abs(speed_) / std::max(limit, 0.1f));
      longF += throttle * acceleration * rb->mass / float(drives) * fade;
    }
    push(wf * longF, sideAt);
  }

  // Tanks turn on the spot: the tracks spin the hull when there's no gas. The spin eases
  // toward the wanted rate and never past it, so a tank left alone holds its heading.
  if (turnInPlaceRate > 0 && grounded_ > 0 && std::abs(throttle) < 0.05f) {
    constexpr float kTurnAccel = 60.0f;  // rad/s²: the tracks' grip on the ground wins over the wheels' side friction
    Vec3 av = rb->angularVelocity;
    const float want = steerIn * turnInPlaceRate * kDeg2Rad;
    av.y += Clamp(want - av.y, -kTurnAccel * dt, kTurnAccel * dt);
    rb->angularVelocity = av;
    // Pivoting, the tracks hold the ground: the wheels' side grip must not walk the hull off.
    if (std::abs(steerIn) > 0.05f) {
      Vec3 v = rb->velocity;
      const Vec3 flat{v.x, 0, v.z};
      const float m = flat.Magnitude(), keep = m > 1e-6f ? std::max(0.0f, m - brakeDeceleration * dt) / m : 0;
      rb->velocity = Vec3{v.x * keep, v.y, v.z * keep};
    }
  }
  rb->AddForce(force);
  rb->AddTorque(torque);
  Upright(*rb, dt);
}

void CarController::LateUpdate() {
  const float dt = engine().time().deltaTime;
  for (size_t i = 0; i < wheels.size() && i < state_.size(); ++i) {
    GameObject* m = wheels[i].model.get();
    if (!m) continue;
    WheelState& s = state_[i];
    const CarWheel& w = wheels[i];
    s.spin = std::fmod(s.spin + speed_ / std::max(w.radius, 0.05f) * kRad2Deg * dt, 360.0f);
    Transform& mt = m->transform();
    // In the body's frame: down the suspension to where the wheel is, steered, then rolling.
    Vec3 p = w.position + w.modelOffset - Vec3::Up() * (suspensionLength - s.compression);
    if (mt.parent() != &transform()) p = mt.parent() ? mt.parent()->InverseTransformPoint(transform().TransformPoint(p)) : transform().TransformPoint(p);
    mt.localPosition = p;
    mt.localRotation = Quat::AngleAxis(w.steer ? steer_ : 0, Vec3::Up()) * Quat::AngleAxis(s.spin, Vec3::Right()) *
                       s.baseRotation;
  }
  if (GameObject* s = steeringModel.get()) s->transform().localRotation = Quat::AngleAxis(steer_, Vec3::Up()) * steeringBase_;
}

}  // namespace ish
