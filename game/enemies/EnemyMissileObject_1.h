#pragma once
// The heavier enemy missile: flies straight, passes through scenery, and hurts the player
// hard on the body or lightly on the head volume.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class EnemyMissileObject_1 : public Component {
 public:
  float Lifetime = 2;        ///< seconds until the missile is gone; default 2
  float Speed = 33;          ///< launch impulse; default 33
  bool once = false;
  Ref<GameObject> blast;     ///< explosion spawned when the player's body is hit

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(Collider& other) override;
  void delaydestroy();

  static void Bind(TypeBuilder<EnemyMissileObject_1>& b);

 private:
  int64_t hitFrame_ = -1;  // frame of the first hit; -1 in flight
};

}  // namespace ish
