#pragma once
// Receives the animation events of animated characters; enemies fire bullets from it.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class AnimEvent : public Component {
 public:
  Ref<GameObject> bulletParticle;    ///< bullet template
  Ref<GameObject> bulletSpawnPoint;  ///< where bullets leave, facing their way
  float bulletSpeed = 0;             ///< metres per second

  void EnemyShoot();
  // Events some clips carry; nothing answers them.
  void DoubleGallop() {}
  void EnemyShoot_Left() {}
  void DragonRoar() {}
  void DragonFly() {}

  static void Bind(TypeBuilder<AnimEvent>& b);
};

}  // namespace ish
