#pragma once
// A weapon whose shots are projectiles made from a template (rockets, shells, fire).
#include "platform/weapons/Weapon.h"

namespace ish {

class ProjectileWeapon : public Weapon {
 public:
  Ref<GameObject> projectile;  ///< template carrying a Projectile (spawned through the pool when it carries one)

  GameObject* LastShot() const { return last_.get(); }

  static void Bind(TypeBuilder<ProjectileWeapon>& b);

 protected:
  void Shoot(Vec3 origin, Vec3 direction, GameObject* owner, bool homing) override;

 private:
  Ref<GameObject> last_;
};

}  // namespace ish
