#pragma once
// A shot that flies: a physics object (its Rigidbody carries it; a trigger collider on it
// lets things run into it) that sweeps a ray ahead of itself each step so fast shots do not
// pass through thin walls. On its first solid hit it delivers its damage, blasts when it has
// a radius, leaves its impact effect and goes back to its pool (or is destroyed).
//
// Homing: while on, each step it turns (at most turnRate degrees a second) towards the nearest
// live object tagged with one of targetTags inside its cone.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "platform/weapons/CheckedValues.h"

namespace ish {

class Collider;
class Rigidbody;

class Projectile : public Component {
 public:
  PositiveFloat speed = 40.0f;          ///< m/s at launch; default 40
  PositiveFloat lifetime = 3.0f;        ///< seconds of game time before it vanishes unspent; default 3
  int32_t damage = 10;                  ///< hit points taken by what it hits; default 10
  NonNegativeFloat blastRadius = 0.0f;  ///< metres; 0: no blast, only the object hit is damaged
  NonNegativeFloat blastForce = 0.0f;   ///< impulse at the blast's centre, fading to 0 at the rim
  std::vector<std::string> targetTags;  ///< tags homing looks for (e.g. "Enemy"); empty: never homes
  NonNegativeFloat homingAngle = 45.0f; ///< degrees either side of its heading it can see targets
  PositiveFloat homingRange = 120.0f;   ///< metres it looks for targets
  NonNegativeFloat turnRate = 180.0f;   ///< degrees per second it can turn while homing
  Ref<GameObject> impactEffect;         ///< template left where it hits (pooled when it carries a pool)
  PositiveFloat effectLifetime = 2.0f;  ///< seconds an unpooled impact effect lasts

  void OnEnable() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider& other) override;

  // Sends it along `direction` (unit) for `owner`; `homing` from the launcher's switch.
  void Launch(GameObject* owner, Vec3 direction, bool homing);
  // What it would home on now (null: nothing in its cone).
  GameObject* FindTarget() const;
  GameObject* Target() const { return target_.get(); }
  bool homing() const { return homing_; }
  Vec3 Heading() const { return heading_; }

  static void Bind(TypeBuilder<Projectile>& b);

 private:
  void Steer(float dt);
  void Impact(GameObject* hit, Vec3 point);
  bool Ignores(const Collider& c) const;

  Ref<GameObject> owner_;
  Ref<GameObject> target_;
  Ref<GameObject> pendingHit_;  // met through the trigger, handled at the next step
  Vec3 pendingPoint_;
  std::vector<GameObject*> blastHits_;  // reused from blast to blast
  Vec3 heading_{0, 0, 1};
  double launchedAt_ = 0;
  bool homing_ = false;
  bool spent_ = false;
  bool hasHit_ = false;
};

}  // namespace ish
