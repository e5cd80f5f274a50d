#pragma once
// A component that takes weapon damage: hit points, the last one to hit it, and what happens
// at 0. The game's receivers derive from it and override Dead() (pay-outs, wrecks);
// register them with `.Base<DamageReceiver>()` so the data sees the fields below.
//
// Weapons deliver damage with the message "ApplyDamage" and a DamageRecord; melee, lasers
// and ramming call the integer overload directly.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "platform/weapons/Damage.h"

namespace ish {

class ObjectPool;

class DamageReceiver : public Component {
 public:
  int32_t HP = 100;             ///< hit points; a negative value ignores damage; default 100
  Ref<ObjectPool> objPool;      ///< the pool component on this object (taken when created); null: not pooled
  Ref<GameObject> LatestHit;    ///< Owner of the last damage record

  void Awake() override;
  void OnEnable() override;

  // HP negative: ignored. Else LatestHit = d.Owner, HP -= d.Damage, Dead() at 0 or below.
  virtual void ApplyDamage(const DamageRecord& d);
  // The same without touching LatestHit.
  virtual void ApplyDamage(int damage);
  // Back to the pool when pooled, else switched off; then "OnDead" to the object.
  virtual void Dead();

  static void Bind(TypeBuilder<DamageReceiver>& b);

 protected:
  int32_t fullHP_ = 100;  // what a reused object starts again with
};

}  // namespace ish
