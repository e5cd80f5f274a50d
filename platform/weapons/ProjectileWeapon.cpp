/*
 * Fires by spawning a copy of the template at the given origin and launching it, logging an error
 * when the template is unset or lacks a Projectile.
 */
#include "platform/weapons/ProjectileWeapon.h"

#include "engine/core/Engine.h"
#include "platform/weapons/PoolManager.h"
#include "platform/weapons/Projectile.h"

namespace ish {

void ProjectileWeapon::Bind(TypeBuilder<ProjectileWeapon>& b) {
  b.Base<Weapon>().Field("projectile", &ProjectileWeapon::projectile);
}
ISH_COMPONENT(ProjectileWeapon)

void ProjectileWeapon::Shoot(Vec3 origin, Vec3 direction, GameObject* owner, bool homing) {
  GameObject* tmpl = projectile.get();
  if (!tmpl) {
    engine().log().Error("ProjectileWeapon: {} has no projectile template", gameObject()->Path());
    return;
  }
  GameObject* shot = PoolManager::Spawn(engine(), tmpl, origin, Quat::LookRotation(direction));
  last_ = shot;
  if (!shot) return;
  // Launch must follow the spawn, since waking resets the shot's heading, start time and homing.
  if (auto* p = shot->GetComponent<Projectile>()) p->Launch(owner, direction, homing);
  else engine().log().Error("ProjectileWeapon: template {} carries no Projectile", tmpl->name);
}

}  // namespace ish
