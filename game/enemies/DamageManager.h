#pragma once
// The damage receiver of destructible traffic: takes the weapon system's "ApplyDamage" and
// the game's own hits, and at 0 HP leaves an effect and a wreck, pays 50 when the car is not
// recycled, and either returns the car to its pool or switches it off.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class DamageManager : public Component {
 public:
  Ref<GameObject> Effect;            ///< destruction effect template
  Ref<GameObject> destroyedvehicle;  ///< wreck template
  int HP = 100;                      ///< default 100; negative: ignores damage
  Ref<GameObject> LatestHit;         ///< Owner of the last damage record

  void ApplyDamage(int damage);
  virtual void Dead();

  static void Bind(TypeBuilder<DamageManager>& b);

 protected:
  void SpawnEffects();
  void Hurt(int damage);
};

}  // namespace ish
