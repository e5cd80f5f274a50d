#pragma once
// Hands the weapon system's damage to an enemy robot's own health; its hit points play no part.
// The integer overload (melee, lasers, ramming reach the health directly) does nothing here.
#include "platform/weapons/DamageReceiver.h"

namespace ish {

class EnemyFireGroundedRobot;

class DamageManager_Robot : public DamageReceiver {
 public:
  Ref<EnemyFireGroundedRobot> enmy;  ///< must be set

  void ApplyDamage(const DamageRecord& d) override;
  void ApplyDamage(int) override {}
  void Dead() override {}

  static void Bind(TypeBuilder<DamageManager_Robot>& b);
};

}  // namespace ish
