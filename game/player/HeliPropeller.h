#pragma once
// A rotor of a flying form: spins its blades each physics step; a knock (_hitForce) spins the
// whole helicopter about itself and fades, and a hit rotor (_hit) holds the engine at three
// quarters of its maximum.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class HeliPropeller : public Component {
 public:
  int RotorType = 0;                   ///< 0: about the blades' local y axis; other: local x
  Ref<GameObject> HeliBlades;
  float bladeRoationSpeed = 600;       ///< degrees per second per unit of _heliEngineForceValue
  float _heliEngineForceValue = 0.5f;
  float _hitForce = 0;
  bool _hit = false;
  Ref<GameObject> _heli;               ///< the helicopter's root, found when created

  void Awake() override;
  void FixedUpdate() override;

  static void Bind(TypeBuilder<HeliPropeller>& b);
};

}  // namespace ish
