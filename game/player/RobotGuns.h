#pragma once
// The robot's twin machine guns, fired every frame the "FireMachineGuns" button is held, and
// its rocket launcher, fired by a button.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class WeaponLauncher;

class RobotGuns : public Component {
 public:
  Ref<WeaponLauncher> MachineGunALauncher, MachineGunBLauncher, RocketLauncher;

  void Update() override;
  void FireRocketLauncher();

  static void Bind(TypeBuilder<RobotGuns>& b);
};

}  // namespace ish
