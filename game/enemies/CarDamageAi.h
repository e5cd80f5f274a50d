#pragma once
// An enemy car's health: a bar over the car, explosions at death, a pay-out once, and its
// quiet removal when the level is won.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Image;

class CarDamageAi : public Component {
 public:
  Ref<GameObject> destroyedCar;              ///< wreck left in the car's place
  float health = 40;                         ///< default 40; the bar shows health / 100
  std::vector<Ref<GameObject>> blast;        ///< element 0: the death explosion
  std::vector<Ref<GameObject>> Effectblast;  ///< one of the first seven is added at death
  Ref<Image> healthbar;
  bool dead = false;
  int destroyPoints = 0;                     ///< coins and points paid when carenemy is set
  bool carenemy = false;

  void Update() override;
  void ReduceEnemyHealth(float damage);

  static void Bind(TypeBuilder<CarDamageAi>& b);
};

}  // namespace ish
