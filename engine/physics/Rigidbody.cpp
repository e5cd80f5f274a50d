/*
 * Gives a body's script-side state its behaviour, while the simulation itself stays with the
 * physics world. Enabling and disabling add the body to that world and take it out. Forces pass
 * through AddForceAt, which either stores them in the pending fields or changes the velocity
 * fields at once. Moves either set a target, for a kinematic body, or write the transform
 * directly.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"

namespace ish {

ISH_COMPONENT(Rigidbody)

void Rigidbody::Bind(TypeBuilder<Rigidbody>& b) {
  b.Field("mass", &Rigidbody::mass)
      .Field("velocity", &Rigidbody::velocity)
      .Field("angularVelocity", &Rigidbody::angularVelocity)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("constraints", &Rigidbody::constraints)
      .Field("ignoreStatic", &Rigidbody::ignoreStatic)
      .Method("freezeRotation", &Rigidbody::freezeRotation)
      .Method("SetFreezeRotation", &Rigidbody::SetFreezeRotation)
      .Method("AddForce", &Rigidbody::AddForceDefault)
      .Method("AddRelativeForce", &Rigidbody::AddRelativeForceDefault)
      .Method("AddTorque", &Rigidbody::AddTorqueDefault)
      .Method("AddImpulse", &Rigidbody::AddImpulse)
      .Method("MovePosition", &Rigidbody::MovePosition)
      .Method("MoveRotation", &Rigidbody::MoveRotation)
      .Method("position", &Rigidbody::position);
}

// Pending forces, move targets and `record_` are left at their defaults, so a copy never shares
// the source's record and its destructor cannot forget the source's body.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass(o.mass),
      velocity(o.velocity),
      angularVelocity(o.angularVelocity),
      drag(o.drag),
      angularDrag(o.angularDrag),
      useGravity(o.useGravity),
      isKinematic(o.isKinematic),
      constraints(o.constraints),
      ignoreStatic(o.ignoreStatic) {}

Rigidbody::~Rigidbody() {
  if (record_) detail::ForgetBody(*this);
}

// Switching off clears all three rotation bits, even one set on its own; position bits stay as
// they are.
void Rigidbody::SetFreezeRotation(bool on) {
  constraints = on ? (constraints | kFreezeRotation) : (constraints & ~kFreezeRotation);
}

void Rigidbody::AddForceAt(Vec3 f, ForceMode mode, bool torque) {
  if (isKinematic) return;  // kinematic bodies ignore forces
  // Keeps the impulse division finite when mass is zero or negative.
  float m = mass > 1e-6f ? mass : 1e-6f;
  Vec3& pending = torque ? pendingTorque : pendingForce;
  Vec3& vel = torque ? angularVelocity : velocity;
  // With mass 2 and f = 10, Force adds 10 to the pending sum, Acceleration 20, Impulse changes
  // velocity by 5 and VelocityChange by 10.
  switch (mode) {
    case ForceMode::Force: pending += f; break;
    case ForceMode::Acceleration: pending += f * m; break;
    // Torque impulses treat the body as a unit sphere of its mass: good enough for a kick.
    case ForceMode::Impulse: vel += f / m; break;
    case ForceMode::VelocityChange: vel += f; break;
  }
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) { AddForceAt(f, mode, false); }
void Rigidbody::AddRelativeForce(Vec3 f, ForceMode mode) {
  AddForceAt(transform().TransformDirection(f), mode, false);
}
void Rigidbody::AddTorque(Vec3 t, ForceMode mode) { AddForceAt(t, mode, true); }
void Rigidbody::AddRelativeTorque(Vec3 t, ForceMode mode) {
  AddForceAt(transform().TransformDirection(t), mode, true);
}

void Rigidbody::AddExplosionForce(float force, Vec3 at, float radius, float upwardsModifier, ForceMode mode) {
  Vec3 c = at - Vec3{0, upwardsModifier, 0};
  Vec3 d = position() - c;
  float dist = d.Magnitude();
  // Range is measured from the true centre, but falloff from the lowered one. With radius 10,
  // modifier 1 and a body 3 above `at`, dist is 4 and falloff 0.6; at 9.5 above, dist is 10.5 and
  // the clamp stops the push turning into a pull.
  if (radius > 0 && Distance(position(), at) > radius) return;
  float falloff = radius > 0 ? std::max(0.0f, 1.0f - dist / radius) : 1.0f;
  // A body at the lowered centre has no direction to normalise, so it goes straight up.
  Vec3 dir = dist > 1e-5f ? d / dist : Vec3::Up();
  AddForceAt(dir * (force * falloff), mode, false);
}

void Rigidbody::MovePosition(Vec3 p) {
  if (isKinematic) {
    // The flag marks `movePosition` as valid; a later call overwrites a target still waiting.
    hasMoveTarget = true;
    movePosition = p;
  } else {
    transform().SetPosition(p);
  }
}

void Rigidbody::MoveRotation(Quat q) {
  if (isKinematic) {
    hasMoveRotation = true;
    moveRotation = q;
  } else {
    transform().SetRotation(q);
  }
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

Vec3 Rigidbody::GetPointVelocity(Vec3 p) const {
  return velocity + Cross(angularVelocity, p - position());
}

void Rigidbody::OnEnable() {
  if (auto* w = PhysicsOf(engine())) w->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (auto* w = engine().GetModule<PhysicsWorld>()) w->RemoveBody(*this);
}

bool Rigidbody::IsSleeping() const {
  // False without a record or a body in the world, so a disabled body does not count as asleep.
  return record_ && record_->body && record_->body->isInWorld() && !record_->body->isActive();
}

}  // namespace ish
