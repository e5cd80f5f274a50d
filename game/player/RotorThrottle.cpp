/*
 * Derives one rotor speed per frame from the flyer's engine force and an eased boost factor, then
 * writes it to all the rotors that are set. The factor is kept in boost_ between frames and starts
 * again from 1 on enable.
 */
#include "game/player/RotorThrottle.h"

#include "engine/core/Engine.h"
#include "game/player/MiniDragonController.h"
#include "platform/flight/HeliRotor.h"

namespace ish {

ISH_COMPONENT(RotorThrottle)

void RotorThrottle::Bind(TypeBuilder<RotorThrottle>& b) {
  b.Field("flyer", &RotorThrottle::flyer)
      .Field("rotors", &RotorThrottle::rotors)
      .Field("degreesPerForce", &RotorThrottle::degreesPerForce)
      .Field("climbBoost", &RotorThrottle::climbBoost)
      .Field("descendBoost", &RotorThrottle::descendBoost)
      .Field("windUp", &RotorThrottle::windUp)
      .Field("maxSpeed", &RotorThrottle::maxSpeed)
      .Method("boost", &RotorThrottle::boost);
}

void RotorThrottle::OnEnable() { boost_ = 1; }

void RotorThrottle::Update() {
  const MiniDragonController* f = flyer.get();
  if (!f) return;
  const float target = f->Up ? climbBoost : f->Down ? descendBoost : 1.0f;
  const float dt = engine().time().deltaTime;
  // At 60 frames a second and windUp 0.5 the step is 0.1, so a climb takes boost_ from 1 to 1.06
  // in the first frame. Clamp01 stops a long frame from overshooting, and a windUp of 0 skips the
  // division.
  boost_ = windUp > 0 ? LerpF(boost_, target, Clamp01(dt * 3 / windUp)) : target;
  const float speed = Clamp(f->_engineForce * degreesPerForce * boost_, 0, maxSpeed);
  for (const Ref<HeliRotor>& r : rotors)
    if (HeliRotor* rotor = r.get()) rotor->RotorSpeed = speed;
}

}  // namespace ish
