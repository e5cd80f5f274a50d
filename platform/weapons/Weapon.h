#pragma once
// One gun of a launcher or a turret. The base keeps the rate of fire, the ammunition, the
// spread and the muzzle; ProjectileWeapon and RayWeapon decide what a shot is.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "platform/weapons/CheckedValues.h"

namespace ish {

class AudioSource;

class Weapon : public Component {
 public:
  PositiveFloat rate = 5.0f;       ///< shots per second of game time; default 5
  int32_t ammo = -1;               ///< shots left; -1 unlimited (default)
  NonNegativeFloat spread = 0.0f;  ///< degrees a shot may stray from the aim, each way; default 0
  Ref<GameObject> muzzle;          ///< where shots leave, facing the aim; default the weapon's object
  Ref<AudioSource> fireSound;      ///< its clip plays once per shot (optional)

  // Fires from the muzzle along its forward when the rate allows and ammunition is left.
  bool Fire(GameObject* owner, bool homing);
  // The same, from `origin` along `direction` (turrets aim with their own object).
  bool FireAlong(Vec3 origin, Vec3 direction, GameObject* owner, bool homing);
  bool Ready() const;
  int ShotsFired() const { return shotsFired_; }

  static void Bind(TypeBuilder<Weapon>& b);

 protected:
  // One shot, already rate-checked and spread; `direction` is unit length.
  virtual void Shoot(Vec3 origin, Vec3 direction, GameObject* owner, bool homing) = 0;
  Transform& Muzzle() const;

 private:
  double nextShot_ = -1e9;  // game time the next shot may leave
  int shotsFired_ = 0;
};

}  // namespace ish
