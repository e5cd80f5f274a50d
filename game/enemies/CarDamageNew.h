#pragma once
// A simpler car health: one explosion, 50 coins, a wreck.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class CarDamageNew : public Component {
 public:
  Ref<GameObject> destroyedCar;  ///< wreck left in the car's place
  float health = 40;             ///< default 40
  Ref<GameObject> blast;         ///< explosion, 1 unit up
  bool dead = false;

  void ReduceEnemyHealth(float damage);
  static void Bind(TypeBuilder<CarDamageNew>& b);
};

}  // namespace ish
