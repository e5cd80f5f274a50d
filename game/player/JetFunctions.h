#pragma once
// The jet's guns: both machine guns fire every frame "FireMachineGuns" is held, A before B;
// FireRocket launches one rocket.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class WeaponLauncher;

class JetFunctions : public Component {
 public:
  Ref<WeaponLauncher> MachineGunALauncher, MachineGunBLauncher, RocketLauncher;

  void FireRocket();
  void Update() override;

  static void Bind(TypeBuilder<JetFunctions>& b);
};

}  // namespace ish
