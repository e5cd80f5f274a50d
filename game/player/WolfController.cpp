/*
 * Plays the wolf's two bites, which differ only in the trigger they hand to Bite. Bite puts
 * animator layer 1 at full weight, fires the trigger, plays the punch sound and books two delayed
 * calls: one takes the layer back to 0, the other unlocks the attack buttons. AttackTrue and
 * AttackFalse switch the punch collider and its effect, and are not called by Bite.
 */
#include "game/player/WolfController.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "game/player/PlayerUtil.h"

namespace ish {

ISH_COMPONENT(WolfController)

void WolfController::Bind(TypeBuilder<WolfController>& b) {
  b.Field("anim", &WolfController::anim)
      .Field("myAudio", &WolfController::myAudio)
      .Field("footAudio", &WolfController::footAudio)
      .Field("punchcollider", &WolfController::punchcollider)
      .Field("attackeffect", &WolfController::attackeffect)
      .Field("attackbtn", &WolfController::attackbtn)
      .Field("attack", &WolfController::attack)
      .Field("punchattack", &WolfController::punchattack)
      .Method("WolfAttack_1", &WolfController::WolfAttack_1)
      .Method("WolfAttack_2", &WolfController::WolfAttack_2)
      .Method("AttackTrue", &WolfController::AttackTrue)
      .Method("AttackFalse", &WolfController::AttackFalse)
      .Method("FR", &WolfController::FR)
      .Method("OnBtnInteractible", &WolfController::OnBtnInteractible)
      .Method("OffBtnInteractible", &WolfController::OffBtnInteractible)
      .Method("StopLayerWeight", &WolfController::StopLayerWeight);
}

void WolfController::Bite(const char* trigger) {
  if (Animator* a = anim.get()) {
    a->SetLayerWeight(1, 1);
    a->SetTrigger(trigger);
  }
  player::PlayOnce(attack, punchattack);
  // The layer resets at 1.5 and the buttons unlock at 1.8, so a bite started from a button comes
  // after the previous reset and is not cut short by it.
  Invoke("StopLayerWeight", 1.5);
  OnBtnInteractible(1.8f);
}

void WolfController::WolfAttack_1() { Bite("attack1"); }
void WolfController::WolfAttack_2() { Bite("attack2"); }

void WolfController::AttackTrue() {
  player::SetOn(punchcollider, true);
  player::SetOn(attackeffect, true);
}

void WolfController::AttackFalse() {
  player::SetOn(punchcollider, false);
  player::SetOn(attackeffect, false);
}

void WolfController::FR() {
  // Only entry 0 is played; an empty list gives no sound.
  if (!footAudio.empty()) player::PlayOnce(myAudio, footAudio[0]);
}

// Locks the attack buttons now and books OffBtnInteractible to unlock them after `time`; the two
// names read the other way round.
void WolfController::OnBtnInteractible(float time) {
  Invoke("OffBtnInteractible", time);
  player::SetButtonsInteractable(attackbtn, false);
}

void WolfController::OffBtnInteractible() { player::SetButtonsInteractable(attackbtn, true); }

void WolfController::StopLayerWeight() {
  if (Animator* a = anim.get()) a->SetLayerWeight(1, 0);
}

}  // namespace ish
