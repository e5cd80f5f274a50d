#pragma once
// The tank's two guns, fired every frame the "FireMachineGuns" button is held, and its
// rocket launcher.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class WeaponLauncher;

class TankBattleFunctions : public Component {
 public:
  Ref<WeaponLauncher> GunALauncher, GunBLauncher, RocketLauncher;

  void Update() override;
  void TankGunA();
  void TankGunB();
  void TankRocketLauncher();

  static void Bind(TypeBuilder<TankBattleFunctions>& b);
};

}  // namespace ish
