#pragma once
// An enemy shot that flies straight and hurts the player once on contact.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class EnemyMissileObject : public Component {
 public:
  float Lifetime = 3;              ///< seconds until the missile is gone; default 3
  float Speed = 33;                ///< launch impulse; default 33
  float PlayerDamageCounter = 0;
  Ref<GameObject> HitParticles;    ///< effect spawned at the hit

  void OnEnable() override;
  void OnDisable() override;
  void Finish();  ///< gone: back to its pool, or destroyed
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  static void Bind(TypeBuilder<EnemyMissileObject>& b);

 private:
  bool once = false;
  void Hit(GameObject& player, float above, bool hurts);
};

}  // namespace ish
