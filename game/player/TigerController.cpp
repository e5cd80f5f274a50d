/*
 * Plays beast attacks as a set of delayed calls around one animator layer. An attack method calls
 * Begin to raise layer 1 and fire a trigger, then queues StopLayerWeight and locks the buttons
 * through OnBtnInteractible, which queues their release. Sounds, colliders and effects are
 * switched alongside by the attack or by its queued methods. Delays are counted from the call that
 * queues them, so the lengths within one attack must be changed together.
 */
#include "game/player/TigerController.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "game/player/PlayerUtil.h"

namespace ish {

ISH_COMPONENT(TigerController)

void TigerController::Bind(TypeBuilder<TigerController>& b) {
  b.Field("anim", &TigerController::anim)
      .Field("myAudio", &TigerController::myAudio)
      .Field("footAudio", &TigerController::footAudio)
      .Field("punchcollider", &TigerController::punchcollider)
      .Field("roareffect", &TigerController::roareffect)
      .Field("attackeffect", &TigerController::attackeffect)
      .Field("particleffect", &TigerController::particleffect)
      .Field("attackbtn", &TigerController::attackbtn)
      .Field("punchattack", &TigerController::punchattack)
      .Field("roaraudiosource", &TigerController::roaraudiosource)
      .Field("punchattacksound", &TigerController::punchattacksound)
      .Field("roarsound", &TigerController::roarsound)
      .Field("joystick", &TigerController::joystick)
      .Method("Attack_1", &TigerController::Attack_1)
      .Method("Attack_2_roar", &TigerController::Attack_2_roar)
      .Method("ElephantAttack_1", &TigerController::ElephantAttack_1)
      .Method("ElephantAttack_2", &TigerController::ElephantAttack_2)
      .Method("AttackTrue", &TigerController::AttackTrue)
      .Method("AttackFalse", &TigerController::AttackFalse)
      .Method("RoarSound", &TigerController::RoarSound)
      .Method("DragonRoar", &TigerController::DragonRoar)
      .Method("roarfalse", &TigerController::roarfalse)
      .Method("StompDamage", &TigerController::StompDamage)
      .Method("falseparticle", &TigerController::falseparticle)
      .Method("StompFalse", &TigerController::StompFalse)
      .Method("FR", &TigerController::FR)
      .Method("FL", &TigerController::FL)
      .Method("OnBtnInteractible", &TigerController::OnBtnInteractible)
      .Method("OffBtnInteractible", &TigerController::OffBtnInteractible)
      .Method("StopLayerWeight", &TigerController::StopLayerWeight);
}

void TigerController::Begin(const char* trigger) {
  if (Animator* a = anim.get()) {
    a->SetLayerWeight(1, 1);
    a->SetTrigger(trigger);
  }
}

// Locks the attack buttons now and queues OffBtnInteractible to unlock them after `time` seconds.
void TigerController::OnBtnInteractible(float time) {
  Invoke("OffBtnInteractible", time);
  player::SetButtonsInteractable(attackbtn, false);
}

void TigerController::OffBtnInteractible() {
  player::SetButtonsInteractable(attackbtn, true);
  // The stick comes back here for all attacks, including those that never took it away, so an
  // attack that disables the stick must also call OnBtnInteractible.
  player::SetStickEnabled(joystick, true);
}

void TigerController::StopLayerWeight() {
  if (Animator* a = anim.get()) a->SetLayerWeight(1, 0);
}

// The punch collider is on from the start, the effect joins at 1 s, both go off with the layer at
// 2.2 s, and buttons and stick return at 2.3 s.
void TigerController::Attack_1() {
  Begin("attack1");
  player::SetOn(punchcollider, true);
  player::PlayOnce(punchattack, punchattacksound);
  Invoke("AttackTrue", 1);
  Invoke("AttackFalse", 2.2);
  Invoke("StopLayerWeight", 2.2);
  OnBtnInteractible(2.3f);
  player::SetStickEnabled(joystick, false);
}

void TigerController::Attack_2_roar() {
  Begin("attack2");
  // The layer drops half a second before the controls return at 3 s.
  Invoke("StopLayerWeight", 2.5);
  OnBtnInteractible(3);
  player::SetStickEnabled(joystick, false);
}

void TigerController::ElephantAttack_1() {
  Begin("attack1");
  player::SetOn(punchcollider, true);
  player::PlayOnce(punchattack, punchattacksound);
  Invoke("StopLayerWeight", 1.5);
  OnBtnInteractible(1.8f);
}

// The stomp lands at 1.2 s, the layer drops at 1.5 s and the buttons return at 1.8 s. StompDamage
// then hides the particles 1.5 s after landing, at 2.7 s, so they outlast the button lock.
void TigerController::ElephantAttack_2() {
  Begin("attack2");
  player::PlayOnce(punchattack, roarsound);
  Invoke("StompDamage", 1.2);
  Invoke("StopLayerWeight", 1.5);
  OnBtnInteractible(1.8f);
}

void TigerController::AttackTrue() { player::SetOn(attackeffect, true); }

void TigerController::AttackFalse() {
  player::SetOn(punchcollider, false);
  player::SetOn(attackeffect, false);
}

void TigerController::RoarSound() { player::PlayOnce(roaraudiosource, roarsound); }

void TigerController::DragonRoar() {
  player::PlayOnce(roaraudiosource, roarsound);
  player::SetOn(roareffect, true);
  Invoke("roarfalse", 1.5);
}

void TigerController::roarfalse() { player::SetOn(roareffect, false); }

// Damage is dealt once, around where the beast stands at this moment rather than where the attack
// began.
void TigerController::StompDamage() {
  player::SetOn(particleffect, true);
  Invoke("StompFalse", 1.5);
  player::StompAround(*this, transform().position(), kStompRadius, kStompDamage);
}

void TigerController::falseparticle() { player::SetOn(particleffect, false); }
void TigerController::StompFalse() { player::SetOn(particleffect, false); }

void TigerController::FR() {
  // The size check keeps a beast with no foot clips silent instead of reading past the list; FL
  // needs two entries for the same reason.
  if (footAudio.size() > 0) player::PlayOnce(myAudio, footAudio[0]);
}

void TigerController::FL() {
  if (footAudio.size() > 1) player::PlayOnce(myAudio, footAudio[1]);
}

}  // namespace ish
