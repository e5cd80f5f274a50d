#pragma once
// Third-person character controller: moves a capsule body (Rigidbody + CapsuleCollider on the
// same object, rotation frozen) by writing its velocity each physics step. It walks on ground
// up to `slopeLimit`, climbs steps up to `stepHeight`, jumps, falls with gravity, turns toward
// where it goes, and never runs through a thin wall (it looks ahead along its motion).
//   character->Move(Vec3{0, 0, 1}, /*jump*/ false);   // world direction, length 0..1
// The input part (ThirdPersonUserControl) calls Move each step; code may call it instead.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Casts.h"

namespace ish {

class CapsuleCollider;
class Rigidbody;

class ThirdPersonCharacter : public Component {
 public:
  float moveSpeed = 7.0f;      ///< m/s at full stick; default 7
  float turnSpeed = 540.0f;    ///< degrees per second toward the direction of travel
  float jumpSpeed = 6.0f;      ///< m/s upward at take-off
  float airControl = 0.3f;     ///< 0..1: how much the stick steers in the air
  float stepHeight = 0.4f;     ///< metres: highest step climbed without a jump
  float slopeLimit = 45.0f;    ///< degrees: steepest ground walked on
  float groundCheckDistance = 0.15f;  ///< metres below the feet that still count as ground
  Ref<Animator> animator;      ///< gets "Speed" (m/s, float) and "Grounded" (bool); may be none

  // What the controller was asked to do; it acts on it at the next physics step.
  void Move(Vec3 direction, bool jump);
  bool isGrounded() const { return grounded_; }
  Vec3 groundNormal() const { return groundNormal_; }
  float speed() const { return speed_; }

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

  static void Bind(TypeBuilder<ThirdPersonCharacter>& b);

 private:
  struct Feet {
    Vec3 bottom;   // lowest point of the capsule, world
    float radius;  // world
    float height;  // world, end to end
  };
  bool Shape(Feet& f) const;
  void CheckGround(const Feet& f);
  bool StepUp(const Feet& f, Vec3 dir, Rigidbody& rb);
  Vec3 ClipAgainstWalls(const Feet& f, Vec3 velocity, float dt) const;

  // This object's body and capsule, found once.
  mutable Ref<CapsuleCollider> capsule_;
  Ref<Rigidbody> body_;
  Vec3 move_;
  bool jump_ = false;
  bool grounded_ = false;
  Vec3 groundNormal_{0, 1, 0};
  CastLine groundLine_{.reach = 0};  // the still shapes under its feet
  float speed_ = 0;
  AnimatorParameterSlot speedSlot_, groundedSlot_;
  float airborneFor_ = 0;  // seconds the ground is ignored after a jump
};

}  // namespace ish
