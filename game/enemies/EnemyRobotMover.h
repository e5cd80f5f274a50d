#pragma once
// Holds the enemy robot's animator, drifts its idle between variations, and can switch the
// robot's navigation agent off (an animation event of the knock-back).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Animator;

class EnemyRobotMover : public Component {
 public:
  Ref<Animator> animator;
  int maxIdleAnim = 1;  ///< idle variations the float "Idle" picks from; default 1

  void Awake() override;
  Routine IdleRandomAnimation();
  void DisableThings();

  static void Bind(TypeBuilder<EnemyRobotMover>& b);

 private:
  int random = 0;  // the idle variation being blended towards
};

}  // namespace ish
