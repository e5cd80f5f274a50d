#pragma once
// Scrolls the tank's track texture by the tank's speed, a step per frame.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class MeshRenderer;
class Rigidbody;

class TankTracksRotator : public Component {
 public:
  Ref<MeshRenderer> TankTracks;
  Ref<Rigidbody> TankMass;       ///< the tank's body, taken from its own object when created
  float OffsetMultiplier = 0.01f;  ///< texture widths per frame per m/s
  float TempOffset = 0;

  void Awake() override;
  void Update() override;

  static void Bind(TypeBuilder<TankTracksRotator>& b);
};

}  // namespace ish
