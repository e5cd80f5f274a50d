#pragma once
// A simulated body. Its fields are the truth between physics steps: code may set velocity,
// isKinematic, etc. at any time and the next step uses them; after a step the simulated
// values are written back to the fields and to the object's transform.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

struct BodyRecord;  // the world's private record of this body

enum class ForceMode { Force = 0, Acceleration = 1, Impulse = 2, VelocityChange = 3 };

// Bits of Rigidbody::constraints.
enum RigidbodyConstraints : int {
  kFreezeNone = 0,
  kFreezePositionX = 2,
  kFreezePositionY = 4,
  kFreezePositionZ = 8,
  kFreezeRotationX = 16,
  kFreezeRotationY = 32,
  kFreezeRotationZ = 64,
  kFreezePosition = 14,
  kFreezeRotation = 112,
  kFreezeAll = 126,
};

class Rigidbody : public Component {
 public:
  float mass = 1.0f;         ///< kg
  Vec3 velocity;             ///< m/s, world space
  Vec3 angularVelocity;      ///< rad/s, world space
  float drag = 0.0f;         ///< linear damping per second
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;  ///< moved only by its transform; pushes others, is not pushed
  int constraints = kFreezeNone;  ///< RigidbodyConstraints bits
  bool ignoreStatic = false; ///< passes through static shapes (ground, walls); meets bodies and triggers

  Rigidbody() = default;
  Rigidbody(const Rigidbody& o);
  ~Rigidbody() override;

  bool freezeRotation() const { return (constraints & kFreezeRotation) == kFreezeRotation; }
  void SetFreezeRotation(bool on);

  // Forces wait for the next step; impulses and velocity changes apply to `velocity` at once.
  void AddForce(Vec3 f, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vec3 f, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 t, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vec3 t, ForceMode mode = ForceMode::Force);
  // A push away from `position`, fading linearly to nothing at `radius` (any distance when
  // radius is 0); upwardsModifier lowers the apparent centre so bodies are lifted.
  void AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);
  // Kinematic bodies are carried there during the next step; others are placed at once.
  void MovePosition(Vec3 p);
  void MoveRotation(Quat q);
  Vec3 position() const;
  Quat rotation() const;
  // Velocity of a world point of the body (spin included).
  Vec3 GetPointVelocity(Vec3 worldPoint) const;
  // Put to rest by the physics world: a dynamic body left still for a while costs nothing
  // until something touches, moves or speeds it.
  bool IsSleeping() const;

  // Single-argument forms for calls by name (scene data, the console).
  void AddForceDefault(Vec3 f) { AddForce(f); }
  void AddRelativeForceDefault(Vec3 f) { AddRelativeForce(f); }
  void AddTorqueDefault(Vec3 t) { AddTorque(t); }
  void AddImpulse(Vec3 f) { AddForce(f, ForceMode::Impulse); }

  void OnEnable() override;
  void OnDisable() override;

  static void Bind(TypeBuilder<Rigidbody>& b);

  // ---- used by the physics world ----
  BodyRecord* record() const { return record_; }
  void SetRecord(BodyRecord* r) { record_ = r; }
  Vec3 pendingForce;    ///< world-space force for the next step (N)
  Vec3 pendingTorque;   ///< world-space torque for the next step (N·m)
  bool hasMoveTarget = false;
  Vec3 movePosition;
  bool hasMoveRotation = false;
  Quat moveRotation;

 private:
  void AddForceAt(Vec3 f, ForceMode mode, bool torque);
  BodyRecord* record_ = nullptr;
};

namespace detail {
void ForgetBody(Rigidbody& rb);
}  // namespace detail

}  // namespace ish
