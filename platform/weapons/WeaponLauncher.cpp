/*
 * Turns an index into a weapon and fires it from its own muzzle with the launcher's owner and
 * homing switch. A bad index or an empty reference is logged and answers false, while a weapon
 * that is merely not ready answers false without a log.
 */
#include "platform/weapons/WeaponLauncher.h"

#include "engine/core/Engine.h"
#include "platform/weapons/Damage.h"
#include "platform/weapons/Weapon.h"

namespace ish {

void WeaponLauncher::Bind(TypeBuilder<WeaponLauncher>& b) {
  b.Field("weapons", &WeaponLauncher::weapons)
      .Field("homing", &WeaponLauncher::homing)
      .Field("owner", &WeaponLauncher::owner)
      .Method("LaunchWeapon", &WeaponLauncher::LaunchWeapon)
      .Method("SetHoming", &WeaponLauncher::SetHoming)
      .Method("Homing", &WeaponLauncher::Homing);
}
ISH_COMPONENT(WeaponLauncher)

GameObject* WeaponLauncher::Owner() const { return ShooterOf(*this, owner.get()); }

bool WeaponLauncher::LaunchWeapon(int index) {
  if (index < 0 || index >= static_cast<int>(weapons.size())) {
    engine().log().Error("WeaponLauncher: {} has no weapon {}", gameObject()->Path(), index);
    return false;
  }
  // An index within range can still hold an empty reference, so that is checked before use.
  Weapon* w = weapons[static_cast<size_t>(index)].get();
  if (!w) {
    engine().log().Error("WeaponLauncher: weapon {} of {} is gone", index, gameObject()->Path());
    return false;
  }
  return w->Fire(Owner(), homing);
}

}  // namespace ish
