#pragma once
// The wolf's two bites: the attack layer, a trigger, its reset and the buttons' lock.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Animator;
class AudioSource;
class Button;

class WolfController : public Component {
 public:
  Ref<Animator> anim;  ///< layer 1 is the attack layer
  Ref<AudioSource> myAudio;
  std::vector<AudioClip> footAudio;  ///< entry 0 is the footstep
  Ref<GameObject> punchcollider, attackeffect;
  std::vector<Ref<Button>> attackbtn;
  Ref<AudioSource> attack;
  AudioClip punchattack;

  void WolfAttack_1();
  void WolfAttack_2();
  void AttackTrue();
  void AttackFalse();
  void FR();
  void OnBtnInteractible(float time);
  void OffBtnInteractible();
  void StopLayerWeight();

  static void Bind(TypeBuilder<WolfController>& b);

 private:
  void Bite(const char* trigger);
};

}  // namespace ish
