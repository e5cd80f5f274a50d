#pragma once
// A weapon held down: between StartFiring and StopFiring it fires continuously at the
// weapon's rate, aimed where this object faces (the dragon's fire breath).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Weapon;

class TurretFire : public Component {
 public:
  Ref<Weapon> weapon;     ///< what it fires
  bool firing = false;    ///< firing now; set in data to fire from the start
  Ref<GameObject> owner;  ///< who the shots count as fired by; default the nearest body above, else the root

  void Update() override;
  void StartFiring() { firing = true; }
  void StopFiring() { firing = false; }
  bool IsFiring() const { return firing; }

  static void Bind(TypeBuilder<TurretFire>& b);
};

}  // namespace ish
