#pragma once
// A set of weapons fired by index ("launch weapon 0"), with one homing switch for the
// projectiles it sends (the pause screen turns it off and on again).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Weapon;

class WeaponLauncher : public Component {
 public:
  std::vector<Ref<Weapon>> weapons;  ///< launched by index
  bool homing = true;                ///< its projectiles seek targets; default on
  Ref<GameObject> owner;             ///< who the shots count as fired by; default the nearest body above, else the root

  // Fires weapon `index` when its rate of fire allows. True when a shot left.
  bool LaunchWeapon(int index);
  void SetHoming(bool on) { homing = on; }
  bool Homing() const { return homing; }
  GameObject* Owner() const;

  static void Bind(TypeBuilder<WeaponLauncher>& b);
};

}  // namespace ish
