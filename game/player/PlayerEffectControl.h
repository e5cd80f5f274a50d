#pragma once
// The robot's special moves started from the power buttons (stomp, spin, tornado), the lock
// of those buttons while a move runs, and cars that stop being pushed while the robot leans
// on them. Timing is delayed calls by name; the robot's animation events call the rest.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Animator;
class AudioSource;

class PlayerEffectControl : public Component {
 public:
  static constexpr float kStompRadius = 30;    ///< metres around the robot
  static constexpr float kStompDamage = 1000;

  Ref<Animator> anim;  ///< layer 1 is the attack layer
  Ref<GameObject> stomp_effect, TornadoEffect, hurricanekickCollider, spinParticles;
  Ref<AudioSource> stompNewAudio, spin, Attack_tornado;
  std::vector<Ref<GameObject>> powersbtn;  ///< each carries a Button

  void StompAnim();
  void StompDamage();
  void SpinAnim();
  void Attack_Tornado();
  void Attack1();
  void HurriKickCollider();
  void HurriOffKickCollider();
  void PlayNewStompAudio();
  void playstomp();

  void DisableRaycastTarget(float time);
  void EnableRaycastTarget();
  void SetLayerWeight();  // layer 1 back to 0
  void StompFalse();
  void FalseSPinParticle();

  void OnCollisionEnter(const Collision& c) override;
  void OnCollisionExit(const Collision& c) override;

  static void Bind(TypeBuilder<PlayerEffectControl>& b);

 private:
  void Weight(float w);
};

}  // namespace ish
