/*
 * Runs two timed robot moves on animator layer 2. A move raises the layer, fires its trigger and
 * queues its own clean-up through Invoke, using the method names registered in Bind. The ball
 * attack hands over from BallEffect to Showball to FalseEffect, while the combo ends in
 * FalseCombo. Both moves share UnWeightLayer to drop the layer again.
 */
#include "game/player/RobotEffect.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSettings.h"
#include "game/gameplay/GameManager.h"
#include "game/player/PlayerEffectControl.h"
#include "game/player/PlayerUtil.h"

namespace ish {

ISH_COMPONENT(RobotEffect)

void RobotEffect::Bind(TypeBuilder<RobotEffect>& b) {
  b.Field("robotanim", &RobotEffect::robotanim)
      .Field("_ball", &RobotEffect::_ball)
      .Field("robo", &RobotEffect::robo)
      .Field("_camera", &RobotEffect::_camera)
      .Field("powersound", &RobotEffect::powersound)
      .Field("combopower", &RobotEffect::combopower)
      .Method("BallEffect", &RobotEffect::BallEffect)
      .Method("Showball", &RobotEffect::Showball)
      .Method("FalseEffect", &RobotEffect::FalseEffect)
      .Method("ComboEffect", &RobotEffect::ComboEffect)
      .Method("UnWeightLayer", &RobotEffect::UnWeightLayer)
      .Method("FalseCombo", &RobotEffect::FalseCombo);
}

void RobotEffect::Awake() { DimSky(); }

void RobotEffect::DimSky() { RenderSettings::Skybox(engine()).SetFloat("_Exposure", 0.5f); }

// With delays in seconds, the ball appears at 1, the layer drops at 1.5, and FalseEffect, queued
// by Showball for 6 later, ends the move at 7.
void RobotEffect::BallEffect() {
  if (Animator* a = robotanim.get()) {
    a->SetLayerWeight(2, 1);
    a->SetTrigger("ballstomp");
  }
  Invoke("UnWeightLayer", 1.5);
  Invoke("Showball", 1);
  player::SetOn(powersound, true);
}

void RobotEffect::Showball() {
  player::SetOn(_ball, true);
  player::SetOn(_camera, true);
  // The player canvas stays hidden until FalseEffect shows it again.
  if (GameManager* gm = GameManager::instance.get()) player::SetOn(gm->player_Canvas, false);
  Invoke("FalseEffect", 6);
}

void RobotEffect::FalseEffect() {
  DimSky();
  player::SetOn(robo, false);
  if (GameManager* gm = GameManager::instance.get()) player::SetOn(gm->player_Canvas, true);
  player::SetOn(_camera, false);
  player::SetOn(powersound, false);
}

void RobotEffect::ComboEffect() {
  if (PlayerEffectControl* p = GetComponent<PlayerEffectControl>()) p->DisableRaycastTarget(4);
  if (Animator* a = robotanim.get()) {
    a->SetLayerWeight(2, 1);
    a->SetTrigger("combo");
  }
  // Same delay as FalseCombo below, so the pose and the combo effect end together.
  Invoke("UnWeightLayer", 3.5);
  player::SetOn(combopower, true);
  Invoke("FalseCombo", 3.5);
}

void RobotEffect::UnWeightLayer() {
  if (Animator* a = robotanim.get()) a->SetLayerWeight(2, 0);
}

void RobotEffect::FalseCombo() { player::SetOn(combopower, false); }

}  // namespace ish
