#pragma once
// A helicopter's engine sound: louder and higher with the engine force of the helicopter
// controller on the parent object (volume = ratio, pitch = ratio + 0.1).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class HeliSounds : public Component {
 public:
  Ref<GameObject> _heli;             ///< the parent, found when created
  float _heliEngineForceValue = 0;   ///< the last engine ratio, 0..1

  void Awake() override;
  void Update() override;

  static void Bind(TypeBuilder<HeliSounds>& b);
};

}  // namespace ish
