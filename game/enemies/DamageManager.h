#pragma once
// The damage receiver of destructible traffic: takes the weapon system's "ApplyDamage" and
// the game's own hits, and at 0 HP leaves an effect and a wreck, pays 50 when the car is not
// pooled, and either returns the car to its pool or switches it off.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "platform/weapons/DamageReceiver.h"

namespace ish {

class DamageManager : public DamageReceiver {
 public:
  Ref<GameObject> Effect;            ///< destruction effect template (through the pool if it is pooled)
  Ref<GameObject> destroyedvehicle;  ///< wreck template

  void ApplyDamage(const DamageRecord& d) override;
  void ApplyDamage(int damage) override;
  void Dead() override;

  static void Bind(TypeBuilder<DamageManager>& b);

 protected:
  // A car its death already switched off (or sent back to its pool) is out of play, so two
  // hits in one frame do not pay twice.
  bool OutOfPlay() const;
};

// The game's own traffic receiver: pays 100 at death, pooled or not, and comes back whole.
class DamageManager_TrafficCar : public DamageReceiver {
 public:
  Ref<GameObject> Effect;
  Ref<GameObject> destroyedvehicle;  ///< must be set whenever Effect is

  void Awake() override;
  void OnEnable() override;
  void ApplyDamage(const DamageRecord& d) override;
  void ApplyDamage(int damage) override;
  void Dead() override;

  static void Bind(TypeBuilder<DamageManager_TrafficCar>& b);

 private:
  int32_t temphp = 100;  // the HP the car starts with again: the scene's HP, taken when created
};

}  // namespace ish
