#pragma once
// A weapon whose shots are rays (machine guns): each shot hits the first solid thing along its
// line within range at once, shows a tracer line for a moment and leaves an impact effect.
#include <cstdint>
#include <vector>

#include "engine/physics/LayerMask.h"
#include "platform/weapons/Weapon.h"

namespace ish {

class LineRenderer;

class RayWeapon : public Weapon {
 public:
  int32_t damage = 5;                   ///< hit points per shot; default 5
  PositiveFloat range = 150.0f;         ///< metres; default 150
  NonNegativeFloat hitForce = 0.0f;     ///< impulse given to a body it hits; default 0
  LayerMask hitLayers;                  ///< layers it can hit; default every layer
  Ref<LineRenderer> tracer;             ///< a two-point line drawn from the muzzle to the hit (optional)
  PositiveFloat tracerTime = 0.05f;     ///< seconds the tracer stays; default 0.05
  Ref<GameObject> impactEffect;         ///< template left at the hit (pooled when it carries a pool)
  PositiveFloat effectLifetime = 1.0f;  ///< seconds an unpooled impact effect lasts

  void Update() override;

  // Where the last shot ended (its hit, or the end of its range), and what it hit.
  Vec3 LastEnd() const { return lastEnd_; }
  GameObject* LastHit() const { return lastHit_.get(); }

  static void Bind(TypeBuilder<RayWeapon>& b);

 protected:
  void Shoot(Vec3 origin, Vec3 direction, GameObject* owner, bool homing) override;

 private:
  Vec3 lastEnd_;
  Ref<GameObject> lastHit_;
  double tracerUntil_ = 0;
};

}  // namespace ish
