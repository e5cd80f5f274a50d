#pragma once
// A rotor of the helicopter package: spins its blades at `RotorSpeed` degrees per second about
// their local y axis (main rotor) or x axis (tail rotor). The controller sets the speed from
// its engine force.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class HeliRotor : public Component {
 public:
  Ref<GameObject> blades;    ///< what spins; none: this object
  int axis = 0;              ///< 0: local y, 1: local x
  float RotorSpeed = 0;      ///< degrees per second
  float maxRotorSpeed = 1500;  ///< degrees per second at full engine force

  void Update() override;

  static void Bind(TypeBuilder<HeliRotor>& b);
};

}  // namespace ish
