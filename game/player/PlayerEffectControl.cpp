/*
 * Runs the robot's attacks as short timelines: a start method locks the power buttons, raises
 * animation layer 1 and fires an animator trigger, and delayed calls later undo these changes.
 * Stomp is split in two, with StompAnim starting the animation and StompDamage dealing the damage
 * and booking the layer's return. Spin and tornado book that return themselves. Collisions with
 * objects tagged Car are handled apart from the attacks, holding the car on contact and releasing
 * it when contact ends.
 */
#include "game/player/PlayerEffectControl.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerUtil.h"

namespace ish {

ISH_COMPONENT(PlayerEffectControl)

void PlayerEffectControl::Bind(TypeBuilder<PlayerEffectControl>& b) {
  // Invoke finds its target by these method names, so a renamed method needs its string changed
  // here and in the Invoke calls that use it.
  b.Field("anim", &PlayerEffectControl::anim)
      .Field("stomp_effect", &PlayerEffectControl::stomp_effect)
      .Field("TornadoEffect", &PlayerEffectControl::TornadoEffect)
      .Field("hurricanekickCollider", &PlayerEffectControl::hurricanekickCollider)
      .Field("stompNewAudio", &PlayerEffectControl::stompNewAudio)
      .Field("spin", &PlayerEffectControl::spin)
      .Field("Attack_tornado", &PlayerEffectControl::Attack_tornado)
      .Field("spinParticles", &PlayerEffectControl::spinParticles)
      .Field("powersbtn", &PlayerEffectControl::powersbtn)
      .Method("StompAnim", &PlayerEffectControl::StompAnim)
      .Method("StompDamage", &PlayerEffectControl::StompDamage)
      .Method("SpinAnim", &PlayerEffectControl::SpinAnim)
      .Method("Attack_Tornado", &PlayerEffectControl::Attack_Tornado)
      .Method("Attack1", &PlayerEffectControl::Attack1)
      .Method("HurriKickCollider", &PlayerEffectControl::HurriKickCollider)
      .Method("HurriOffKickCollider", &PlayerEffectControl::HurriOffKickCollider)
      .Method("PlayNewStompAudio", &PlayerEffectControl::PlayNewStompAudio)
      .Method("playstomp", &PlayerEffectControl::playstomp)
      .Method("DisableRaycastTarget", &PlayerEffectControl::DisableRaycastTarget)
      .Method("EnableRaycastTarget", &PlayerEffectControl::EnableRaycastTarget)
      .Method("SetLayerWeight", &PlayerEffectControl::SetLayerWeight)
      .Method("StompFalse", &PlayerEffectControl::StompFalse)
      .Method("FalseSPinParticle", &PlayerEffectControl::FalseSPinParticle);
}

void PlayerEffectControl::Weight(float w) {
  if (Animator* a = anim.get()) a->SetLayerWeight(1, w);
}

// Locks at once and books the unlock `time` seconds ahead, so a call with 2 gives the buttons back
// two seconds later.
void PlayerEffectControl::DisableRaycastTarget(float time) {
  player::SetButtonsInteractable(powersbtn, false);
  Invoke("EnableRaycastTarget", time);
}

void PlayerEffectControl::EnableRaycastTarget() { player::SetButtonsInteractable(powersbtn, true); }

// Deals no damage itself and leaves layer 1 at full weight; StompDamage has to follow for the
// layer to be lowered again.
void PlayerEffectControl::StompAnim() {
  DisableRaycastTarget(2);
  Weight(1);
  if (Animator* a = anim.get()) a->SetTrigger("stomp");
}

// Counted from this call, the attack layer drops after 1 s and the effect object goes off after
// 1.5 s; the damage lands immediately.
void PlayerEffectControl::StompDamage() {
  player::SetOn(stomp_effect, true);
  Invoke("SetLayerWeight", 1);
  Invoke("StompFalse", 1.5);
  player::StompAround(*this, transform().position(), kStompRadius, kStompDamage);
}

// The layer and the particles both end 1.5 s after the start, half a second before the buttons
// unlock at 2 s.
void PlayerEffectControl::SpinAnim() {
  DisableRaycastTarget(2);
  Weight(1.5f);
  if (Animator* a = anim.get()) a->SetTrigger("hurricane");
  Invoke("SetLayerWeight", 1.5);
  player::PlayClip(spin);
  player::SetOn(spinParticles, true);
  Invoke("FalseSPinParticle", 1.5);
}

// Starts the animation and its sound only; the tornado object is switched on separately, by
// Attack1.
void PlayerEffectControl::Attack_Tornado() {
  DisableRaycastTarget(3);
  Weight(1);
  if (Animator* a = anim.get()) a->SetTrigger("frontattack");
  Invoke("SetLayerWeight", 3.1);
  player::PlayClip(Attack_tornado);
}

void PlayerEffectControl::Attack1() { player::SetOn(TornadoEffect, true); }
// No timer closes this hit volume: it stays on until HurriOffKickCollider is called, so the two
// calls belong together.
void PlayerEffectControl::HurriKickCollider() { player::SetOn(hurricanekickCollider, true); }
void PlayerEffectControl::HurriOffKickCollider() { player::SetOn(hurricanekickCollider, false); }
// The sound follows half a second after the call, through the bound name playstomp.
void PlayerEffectControl::PlayNewStompAudio() { Invoke("playstomp", 0.5); }
void PlayerEffectControl::playstomp() { player::PlayClip(stompNewAudio); }
// Takes no argument so that it can be the target of a delayed call; Weight does the work with a
// chosen value.
void PlayerEffectControl::SetLayerWeight() { Weight(0); }
void PlayerEffectControl::StompFalse() { player::SetOn(stomp_effect, false); }
void PlayerEffectControl::FalseSPinParticle() { player::SetOn(spinParticles, false); }

void PlayerEffectControl::OnCollisionEnter(const Collision& c) {
  if (c.gameObject && c.gameObject->CompareTag("Car")) player::HoldCar(*c.gameObject, true);
}

void PlayerEffectControl::OnCollisionExit(const Collision& c) {
  if (c.gameObject && c.gameObject->CompareTag("Car")) player::HoldCar(*c.gameObject, false);
}

}  // namespace ish
