/*
 * Passes both machine guns to the shared twin-gun helper once per frame, which decides from the
 * engine's input whether they fire. The rocket launcher stays out of that loop and launches once
 * per call of its bound method.
 */
#include "game/player/RobotGuns.h"

#include "game/player/PlayerUtil.h"
#include "platform/weapons/WeaponLauncher.h"

namespace ish {

ISH_COMPONENT(RobotGuns)

void RobotGuns::Bind(TypeBuilder<RobotGuns>& b) {
  b.Field("MachineGunALauncher", &RobotGuns::MachineGunALauncher)
      .Field("MachineGunBLauncher", &RobotGuns::MachineGunBLauncher)
      .Field("RocketLauncher", &RobotGuns::RocketLauncher)
      .Method("FireRocketLauncher", &RobotGuns::FireRocketLauncher);
}

void RobotGuns::Update() { player::FireTwinGuns(engine(), MachineGunALauncher, MachineGunBLauncher); }

void RobotGuns::FireRocketLauncher() { player::Launch(RocketLauncher); }

}  // namespace ish
