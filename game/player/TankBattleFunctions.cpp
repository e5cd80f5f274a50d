/*
 * Fires the tank's weapons by two routes. Update hands guns A and B to the shared twin-gun helper
 * each frame, and the bound methods launch a single gun or the rocket launcher once per call. Both
 * routes use the same launcher references, and this class keeps no firing state of its own.
 */
#include "game/player/TankBattleFunctions.h"

#include "game/player/PlayerUtil.h"
#include "platform/weapons/WeaponLauncher.h"

namespace ish {

ISH_COMPONENT(TankBattleFunctions)

void TankBattleFunctions::Bind(TypeBuilder<TankBattleFunctions>& b) {
  b.Field("GunALauncher", &TankBattleFunctions::GunALauncher)
      .Field("GunBLauncher", &TankBattleFunctions::GunBLauncher)
      .Field("RocketLauncher", &TankBattleFunctions::RocketLauncher)
      .Method("TankGunA", &TankBattleFunctions::TankGunA)
      .Method("TankGunB", &TankBattleFunctions::TankGunB)
      .Method("TankRocketLauncher", &TankBattleFunctions::TankRocketLauncher);
}

void TankBattleFunctions::Update() { player::FireTwinGuns(engine(), GunALauncher, GunBLauncher); }
void TankBattleFunctions::TankGunA() { player::Launch(GunALauncher); }
void TankBattleFunctions::TankGunB() { player::Launch(GunBLauncher); }
void TankBattleFunctions::TankRocketLauncher() { player::Launch(RocketLauncher); }

}  // namespace ish
