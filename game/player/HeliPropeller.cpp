/*
 * Each physics step applies a fading knock, then an engine drain while the rotor is hit, then the
 * blades' spin. The first two act on the controller found on the root object; the blades turn even
 * when there is none.
 */
#include "game/player/HeliPropeller.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "platform/flight/HeliController.h"

namespace ish {

ISH_COMPONENT(HeliPropeller)

void HeliPropeller::Bind(TypeBuilder<HeliPropeller>& b) {
  b.Field("RotorType", &HeliPropeller::RotorType)
      .Field("HeliBlades", &HeliPropeller::HeliBlades)
      .Field("bladeRoationSpeed", &HeliPropeller::bladeRoationSpeed)
      .Field("_heliEngineForceValue", &HeliPropeller::_heliEngineForceValue)
      .Field("_hitForce", &HeliPropeller::_hitForce)
      .Field("_hit", &HeliPropeller::_hit)
      .Field("_heli", &HeliPropeller::_heli);
}

void HeliPropeller::Awake() { _heli = transform().root().gameObject(); }

void HeliPropeller::FixedUpdate() {
  const float dt = engine().time().deltaTime;
  HeliController* heli = _heli.get() ? _heli->GetComponent<HeliController>() : nullptr;
  if (_hitForce > 0) {
    if (heli) heli->RotateAboutItself(_hitForce);
    // Fades even without a controller: a knock of 3 lasts about half a second.
    _hitForce -= 6 * dt;
  }
  // From full force the drain takes about 0.42 s to reach three quarters, then stops.
  if (_hit && heli && heli->EngineForce() > 0.75f * heli->MaxEngineForce())
    heli->SetEngineForce(heli->EngineForce() - 0.6f * heli->MaxEngineForce() * dt);
  if (GameObject* blades = HeliBlades.get()) {
    Transform& t = blades->transform();
    const float deg = _heliEngineForceValue * bladeRoationSpeed * dt;
    // Multiplying on the right turns about the blades' own axis; normalising keeps rounding error
    // from building up.
    t.localRotation = (t.localRotation * Quat::AngleAxis(deg, RotorType == 0 ? Vec3::Up() : Vec3::Right())).Normalized();
  }
}

}  // namespace ish
