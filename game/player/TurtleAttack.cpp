/*
 * Drives the turtle's attack animation, fire effect and step sound through methods bound by name.
 * GroundAttack raises animator layer 2, fires the trigger and queues UnWeightLayer to lower it
 * again. The fire object is not touched by that sequence: TurtleFire and TurtleFireDown switch it
 * on and off separately.
 */
#include "game/player/TurtleAttack.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "game/player/PlayerUtil.h"

namespace ish {

ISH_COMPONENT(TurtleAttack)

void TurtleAttack::Bind(TypeBuilder<TurtleAttack>& b) {
  b.Field("turtlenanim", &TurtleAttack::turtlenanim)
      .Field("turtlefire", &TurtleAttack::turtlefire)
      .Field("turtlewalksource", &TurtleAttack::turtlewalksource)
      .Field("turtlewalk", &TurtleAttack::turtlewalk)
      .Method("GroundAttack", &TurtleAttack::GroundAttack)
      .Method("TurtleFire", &TurtleAttack::TurtleFire)
      .Method("TurtleFireDown", &TurtleAttack::TurtleFireDown)
      .Method("TurtleWalk", &TurtleAttack::TurtleWalk)
      .Method("UnWeightLayer", &TurtleAttack::UnWeightLayer);
}

void TurtleAttack::GroundAttack() {
  if (Animator* a = turtlenanim.get()) {
    a->SetLayerWeight(2, 1);
    a->SetTrigger("fire");
  }
  // The layer must stay up for as long as the attack should show, so this delay of 3 s has to suit
  // the length of the animation.
  Invoke("UnWeightLayer", 3);
}

void TurtleAttack::TurtleFire() { player::SetOn(turtlefire, true); }
void TurtleAttack::TurtleFireDown() { player::SetOn(turtlefire, false); }
void TurtleAttack::TurtleWalk() { player::PlayOnce(turtlewalksource, turtlewalk); }

void TurtleAttack::UnWeightLayer() {
  if (Animator* a = turtlenanim.get()) a->SetLayerWeight(2, 0);
}

}  // namespace ish
