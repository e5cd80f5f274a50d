/*
 * Sets position and rotation goals for four limbs on the animator during its IK pass. Awake caches
 * the animator of the player object, and OnAnimatorIK then reads the target points afresh in each
 * pass, so moving targets are followed.
 */
#include "game/player/RobotIK.h"

#include "engine/anim/Animator.h"

namespace ish {

ISH_COMPONENT(RobotIK)

void IKPointsClass::Fields(StructBuilder<IKPointsClass>& b) {
  b.Field("rightHand", &IKPointsClass::rightHand)
      .Field("leftHand", &IKPointsClass::leftHand)
      .Field("rightFoot", &IKPointsClass::rightFoot)
      .Field("leftFoot", &IKPointsClass::leftFoot);
}

void RobotIK::Bind(TypeBuilder<RobotIK>& b) {
  b.Field("player", &RobotIK::player)
      .Field("animator", &RobotIK::animator)
      .Field("ikActive", &RobotIK::ikActive)
      .Field("IKPoints", &RobotIK::IKPoints);
}

void RobotIK::Awake() {
  if (GameObject* p = player.get()) animator = p->GetComponent<Animator>();
}

void RobotIK::OnAnimatorIK(int) {
  Animator* a = animator.get();
  GameObject* p = player.get();
  // Looked up again in each pass, so the pins stop as soon as the player object or its animator is
  // gone or disabled, even though the cached animator is still set.
  Animator* own = p ? p->GetComponent<Animator>() : nullptr;
  if (!a || !own || !own->isActiveAndEnabled() || !ikActive) return;
  const AvatarIKGoal goals[] = {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand, AvatarIKGoal::RightFoot,
                                AvatarIKGoal::LeftFoot};
  // Weight 1 gives the goal full control over the animated pose; the goals themselves are set
  // below, for limbs that have a target point.
  for (AvatarIKGoal g : goals) {
    a->SetIKPositionWeight(g, 1);
    a->SetIKRotationWeight(g, 1);
  }
  const std::pair<AvatarIKGoal, const Ref<GameObject>*> pins[] = {{AvatarIKGoal::LeftHand, &IKPoints.leftHand},
                                                                   {AvatarIKGoal::RightHand, &IKPoints.rightHand},
                                                                   {AvatarIKGoal::RightFoot, &IKPoints.rightFoot},
                                                                   {AvatarIKGoal::LeftFoot, &IKPoints.leftFoot}};
  for (auto& [goal, point] : pins)
    if (GameObject* t = point->get()) {
      Vec3 at;
      Quat turn;
      t->transform().GetPositionAndRotation(at, turn);  // one walk up its parents for both
      a->SetIKPosition(goal, at);
      a->SetIKRotation(goal, turn);
    }
}

}  // namespace ish
