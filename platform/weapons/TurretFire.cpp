/*
 * Asks the weapon for a shot on each update while firing; FireAlong turns down the calls that come
 * before the next shot is due.
 */
#include "platform/weapons/TurretFire.h"

#include "engine/core/Engine.h"
#include "platform/weapons/Damage.h"
#include "platform/weapons/Weapon.h"

namespace ish {

void TurretFire::Bind(TypeBuilder<TurretFire>& b) {
  b.Field("weapon", &TurretFire::weapon)
      .Field("firing", &TurretFire::firing)
      .Field("owner", &TurretFire::owner)
      .Method("StartFiring", &TurretFire::StartFiring)
      .Method("StopFiring", &TurretFire::StopFiring)
      .Method("IsFiring", &TurretFire::IsFiring);
}
ISH_COMPONENT(TurretFire)

void TurretFire::Update() {
  if (!firing) return;
  Weapon* w = weapon.get();
  if (!w) return;
  Vec3 from = w->muzzle ? w->muzzle->transform().position() : transform().position();
  // The muzzle gives only the position: the aim is this object's forward, and homing is passed as
  // off.
  w->FireAlong(from, transform().forward(), ShooterOf(*this, owner.get()), false);
}

}  // namespace ish
