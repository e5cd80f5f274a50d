#pragma once
// Attacks of the big beasts (claw, roar, the elephant's hit and stomp, the dragon's roar): an
// attack button raises the attack layer, fires a trigger, schedules the layer's reset and
// locks the attack buttons until a little after it; some attacks also take the stick away.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Animator;
class AudioSource;
class Button;

class TigerController : public Component {
 public:
  static constexpr float kStompRadius = 15;  ///< metres around the beast
  static constexpr float kStompDamage = 1000;

  Ref<Animator> anim;  ///< layer 1 is the attack layer
  Ref<AudioSource> myAudio;            ///< footsteps
  std::vector<AudioClip> footAudio;    ///< entries 0 and 1 are the two feet
  Ref<GameObject> punchcollider, roareffect, attackeffect, particleffect;
  std::vector<Ref<Button>> attackbtn;  ///< locked during an attack
  Ref<AudioSource> punchattack, roaraudiosource;
  AudioClip punchattacksound, roarsound;
  Ref<GameObject> joystick;  ///< the movement stick, taken away during the claw and the roar

  void Attack_1();
  void Attack_2_roar();
  void ElephantAttack_1();
  void ElephantAttack_2();
  void AttackTrue();
  void AttackFalse();
  void RoarSound();
  void DragonRoar();
  void roarfalse();
  void StompDamage();
  void falseparticle();
  void StompFalse();
  void FR();
  void FL();
  void OnBtnInteractible(float time);
  void OffBtnInteractible();
  void StopLayerWeight();

  static void Bind(TypeBuilder<TigerController>& b);

 private:
  void Begin(const char* trigger);
};

}  // namespace ish
