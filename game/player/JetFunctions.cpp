/*
 * Polls the fire button each frame and asks the launchers to fire, while a rocket goes only when
 * FireRocket is called. A launcher that is not set is skipped without stopping the other.
 */
#include "game/player/JetFunctions.h"

#include "engine/core/Engine.h"
#include "platform/controls/TouchInput.h"
#include "platform/weapons/WeaponLauncher.h"

namespace ish {

ISH_COMPONENT(JetFunctions)

void JetFunctions::Bind(TypeBuilder<JetFunctions>& b) {
  b.Field("MachineGunALauncher", &JetFunctions::MachineGunALauncher)
      .Field("MachineGunBLauncher", &JetFunctions::MachineGunBLauncher)
      .Field("RocketLauncher", &JetFunctions::RocketLauncher)
      .Method("FireRocket", &JetFunctions::FireRocket);
}

void JetFunctions::Update() {
  // Tests the held state and keeps no interval here, so a request goes out each frame.
  if (!InputOf(engine()).GetButton("FireMachineGuns")) return;
  if (WeaponLauncher* a = MachineGunALauncher.get()) a->LaunchWeapon(0);
  if (WeaponLauncher* b = MachineGunBLauncher.get()) b->LaunchWeapon(0);
}

void JetFunctions::FireRocket() {
  if (WeaponLauncher* r = RocketLauncher.get()) r->LaunchWeapon(0);
}

}  // namespace ish
