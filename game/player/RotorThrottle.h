#pragma once
// Spins a flying form's rotors with its engine: each turns at the engine force times
// `degreesPerForce`, and faster while the climb button is held (slower while descending),
// easing between the two so the blades wind up and down rather than jump. Looks only.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class HeliRotor;
class MiniDragonController;

class RotorThrottle : public Component {
 public:
  Ref<MiniDragonController> flyer;  ///< whose engine force and climb buttons drive the rotors
  std::vector<Ref<HeliRotor>> rotors;
  float degreesPerForce = 40;       ///< degrees per second per unit of engine force
  float climbBoost = 1.6f;          ///< speed factor while climbing
  float descendBoost = 0.6f;        ///< speed factor while descending
  float windUp = 0.5f;              ///< seconds to ease most of the way to a new factor
  float maxSpeed = 3000;            ///< degrees per second

  float boost() const { return boost_; }

  void OnEnable() override;
  void Update() override;

  static void Bind(TypeBuilder<RotorThrottle>& b);

 private:
  float boost_ = 1;
};

}  // namespace ish
