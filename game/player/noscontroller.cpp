/*
 * Holding the button runs Boost(true) and letting go runs Boost(false), so one path both sets and
 * undoes the camera's view range, the gas pedal, the wind effect and the nitro particle. Each
 * target is looked up by itself, so a missing one is skipped and the others still change.
 */
#include "game/player/noscontroller.h"

#include "engine/core/Engine.h"
#include "game/enemies/MagnitudeCollission.h"
#include "game/gameplay/GameManager.h"
#include "game/player/PlayerUtil.h"
#include "platform/controls/HoldButton.h"
#include "platform/vehicle/CarCamera.h"

namespace ish {

ISH_COMPONENT(noscontroller)

void noscontroller::Bind(TypeBuilder<noscontroller>& b) {
  b.Field("_vehicleCam", &noscontroller::_vehicleCam)
      .Field("_gas", &noscontroller::_gas)
      .Field("_windeffect", &noscontroller::_windeffect)
      .Method("mouseDown", &noscontroller::mouseDown)
      .Method("mouseUp", &noscontroller::mouseUp);
}

void noscontroller::Boost(bool on) {
  if (GameObject* cam = _vehicleCam.get())
    if (auto* c = cam->GetComponent<CarCamera>())
      on ? c->SetFieldOfViewRange(kBoostMinFov, kBoostMaxFov) : c->SetFieldOfViewRange(kMinFov, kMaxFov);
  if (GameObject* gas = _gas.get())
    if (auto* pedal = gas->GetComponent<HoldButton>()) pedal->SetPressed(on);
  player::SetOn(_windeffect, on);
  // The particle belongs to whichever form is active when the call is made, so it is looked up
  // each time instead of being held in a field.
  if (GameManager* gm = GameManager::instance.get())
    if (GameObject* form = gm->activePlayer.get())
      if (auto* ram = form->GetComponent<MagnitudeCollission>()) player::SetOn(ram->nosParticle, on);
  engine().log().Info("{}", on ? "MouseDown" : "MouseUp");
}

void noscontroller::mouseDown() { Boost(true); }
void noscontroller::mouseUp() { Boost(false); }

}  // namespace ish
