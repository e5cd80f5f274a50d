#pragma once
// Pins the robot's hands and feet to target points during the animation's IK pass.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Animator;

struct IKPointsClass {
  Ref<GameObject> rightHand, leftHand, rightFoot, leftFoot;  ///< unset: that limb stays free

  static void Fields(StructBuilder<IKPointsClass>& b);
};

class RobotIK : public Component {
 public:
  Ref<GameObject> player;   ///< the model whose animator is driven
  Ref<Animator> animator;   ///< taken from `player` when created
  bool ikActive = false;
  IKPointsClass IKPoints;

  void Awake() override;
  void OnAnimatorIK(int layerIndex) override;

  static void Bind(TypeBuilder<RobotIK>& b);
};

}  // namespace ish
