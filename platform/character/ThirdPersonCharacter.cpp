#include "platform/character/ThirdPersonCharacter.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Casts.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace ish {

ISH_COMPONENT(ThirdPersonCharacter)

void ThirdPersonCharacter::Bind(TypeBuilder<ThirdPersonCharacter>& b) {
  b.Field("moveSpeed", &ThirdPersonCharacter::moveSpeed)
      .Field("turnSpeed", &ThirdPersonCharacter::turnSpeed)
      .Field("jumpSpeed", &ThirdPersonCharacter::jumpSpeed)
      .Field("airControl", &ThirdPersonCharacter::airControl)
      .Field("stepHeight", &ThirdPersonCharacter::stepHeight)
      .Field("slopeLimit", &ThirdPersonCharacter::slopeLimit)
      .Field("groundCheckDistance", &ThirdPersonCharacter::groundCheckDistance)
      .Field("animator", &ThirdPersonCharacter::animator)
      .Method("Move", &ThirdPersonCharacter::Move)
      .Method("isGrounded", &ThirdPersonCharacter::isGrounded)
      .Method("speed", &ThirdPersonCharacter::speed);
}

namespace {
constexpr float kSkin = 0.03f;  // gap kept to walls and looked through at the feet
Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
}  // namespace

void ThirdPersonCharacter::Move(Vec3 direction, bool jump) {
  direction = Flat(direction);
  const float m = direction.Magnitude();
  move_ = m > 1 ? direction / m : direction;
  jump_ = jump_ || jump;  // a jump asked between steps is not lost
}

void ThirdPersonCharacter::OnEnable() {
  move_ = {};
  jump_ = false;
  airborneFor_ = 0;
}

void ThirdPersonCharacter::OnDisable() {
  move_ = {};
  jump_ = false;
  speed_ = 0;
  if (Animator* a = animator.get()) a->SetFloat("Speed", 0);
}

bool ThirdPersonCharacter::Shape(Feet& f) const {
  // Found once; a copy of this component (a copied object) finds its own.
  const CapsuleCollider* cap = KeptComponent(capsule_);
  if (!cap) return false;
  const Vec3 s = transform().lossyScale();
  const float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
  f.radius = cap->radius * scale;
  // A capsule lying along x or z (a beast's body) stands as tall as it is thick.
  f.height = cap->direction == 1 ? std::max(cap->height * std::abs(s.y), 2 * f.radius) : 2 * f.radius;
  const Vec3 centre = transform().TransformPoint(cap->center);
  f.bottom = centre - Vec3::Up() * (f.height / 2);
  return true;
}

void ThirdPersonCharacter::CheckGround(const Feet& f) {
  PhysicsWorld* world = PhysicsOf(engine());
  grounded_ = false;
  groundNormal_ = Vec3::Up();
  if (!world) return;
  // A slightly thinner sphere, so a wall beside the character is not taken for ground.
  const float r = f.radius * 0.9f;
  const Vec3 from = f.bottom + Vec3::Up() * (r + 0.1f);
  RaycastHit hit;
  if (!CastExcept(*world, from, Vec3{0, -1, 0}, r, 0.1f + groundCheckDistance, gameObject(), hit, groundLine_)) return;
  const float cosLimit = std::cos(slopeLimit * kDeg2Rad);
  if (hit.normal.y + 1e-3f < cosLimit) {
    // The sphere met an edge or a steep face; a ray straight down tells the ground under it.
    RaycastHit below;
    if (!CastExcept(*world, f.bottom + Vec3::Up() * 0.1f, Vec3{0, -1, 0}, 0, 0.1f + groundCheckDistance, gameObject(),
                    below) ||
        below.normal.y + 1e-3f < cosLimit)
      return;
    hit = below;
  }
  grounded_ = true;
  groundNormal_ = hit.normal;
}

bool ThirdPersonCharacter::StepUp(const Feet& f, Vec3 dir, Rigidbody& rb) {
  PhysicsWorld* world = PhysicsOf(engine());
  if (!world || stepHeight <= 0) return false;
  const float reach = f.radius + 0.15f;
  RaycastHit low, high, top;
  // Something at the ankles, nothing just above the step height: a step.
  if (!CastExcept(*world, f.bottom + Vec3::Up() * 0.05f, dir, 0, reach, gameObject(), low)) return false;
  if (low.normal.y > std::cos(slopeLimit * kDeg2Rad)) return false;  // walkable slope, not a step
  if (CastExcept(*world, f.bottom + Vec3::Up() * (stepHeight + 0.05f), dir, 0, reach + 0.1f, gameObject(), high))
    return false;
  const Vec3 over = f.bottom + dir * (low.distance + 0.05f) + Vec3::Up() * (stepHeight + 0.05f);
  if (!CastExcept(*world, over, Vec3{0, -1, 0}, 0, stepHeight + 0.05f, gameObject(), top)) return false;
  const float rise = top.point.y - f.bottom.y;
  if (rise <= 0.01f || rise > stepHeight + 1e-3f) return false;
  rb.MovePosition(rb.position() + Vec3::Up() * (rise + kSkin) + dir * 0.05f);
  return true;
}

Vec3 ThirdPersonCharacter::ClipAgainstWalls(const Feet& f, Vec3 velocity, float dt) const {
  PhysicsWorld* world = PhysicsOf(engine());
  const Vec3 flat = Flat(velocity);
  const float len = flat.Magnitude() * dt;
  // A step shorter than a quarter of the body's radius cannot pass through anything: the
  // contacts stop it. Faster than that, the sweep looks ahead.
  if (!world || len < f.radius * 0.25f) return velocity;
  const Vec3 dir = flat / (len / dt);
  const float cosLimit = std::cos(slopeLimit * kDeg2Rad);
  // Sweep the body above the step height along this step's motion.
  const float r = f.radius * 0.95f;
  const float low = stepHeight + r + 0.02f, high = std::max(low, f.height - r);
  RaycastHit hit;
  if (!CastCapsuleExcept(*world, f.bottom + Vec3::Up() * ((low + high) / 2), (high - low) / 2, r, dir, len + kSkin,
                         gameObject(), hit) ||
      hit.normal.y > cosLimit)
    return velocity;
  const Vec3 n = Flat(hit.normal).Normalized();
  // Keep what slides along the wall, and of the part toward it only what closes the gap.
  const float into = -Dot(velocity, n);
  if (n == Vec3{} || into <= 0) return velocity;
  const float allowed = std::max(0.0f, hit.distance - kSkin) / dt;
  velocity += n * (into - std::min(into, allowed));
  return velocity;
}

void ThirdPersonCharacter::FixedUpdate() {
  Rigidbody* rb = KeptComponent(body_);
  Feet f;
  if (!rb || rb->isKinematic || !Shape(f)) return;
  const float dt = engine().time().fixedDeltaTime;
  CheckGround(f);

  Vec3 want = move_ * moveSpeed;
  const Vec3 dir = Flat(want).Normalized();
  if (dir != Vec3{}) {
    const Quat face = Quat::LookRotation(dir);
    rb->MoveRotation(Quat::RotateTowards(rb->rotation(), face, turnSpeed * dt));
  }

  Vec3 v = rb->velocity;
  // Just after a take-off the ground is still within reach: the body is leaving it.
  if (airborneFor_ > 0) {
    airborneFor_ -= dt;
    grounded_ = false;
  }
  if (grounded_) {
    if (dir != Vec3{}) StepUp(f, dir, *rb);
    // Along the ground: uphill and downhill at the same pace as on the flat.
    Vec3 along = want - groundNormal_ * Dot(want, groundNormal_);
    if (along.SqrMagnitude() > 1e-8f) along = along.Normalized() * want.Magnitude();
    v = along;
    if (jump_) {
      v.y = jumpSpeed;
      airborneFor_ = 0.2f;
    }
  } else {
    const Vec3 flat = Flat(v);
    const Vec3 steer = flat + (Flat(want) - flat) * Clamp01(airControl * dt * 10);
    v = {steer.x, v.y, steer.z};
  }
  jump_ = false;
  v = ClipAgainstWalls(f, v, dt);
  rb->velocity = v;

  speed_ = Flat(v).Magnitude();
  if (Animator* a = animator.get()) {
    a->SetFloat("Speed", speed_, speedSlot_);
    a->SetBool("Grounded", grounded_, groundedSlot_);
  }
}

}  // namespace ish
