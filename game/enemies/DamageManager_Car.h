#pragma once
// Hands the weapon system's damage to an enemy car's own health; its hit points play no part.
// The integer overload (melee, lasers, ramming reach the health directly) does nothing here.
#include "platform/weapons/DamageReceiver.h"

namespace ish {

class CarDamageAi;

class DamageManager_Car : public DamageReceiver {
 public:
  Ref<CarDamageAi> enmy;  ///< must be set

  void ApplyDamage(const DamageRecord& d) override;
  void ApplyDamage(int) override {}
  void Dead() override {}

  static void Bind(TypeBuilder<DamageManager_Car>& b);
};

}  // namespace ish
