#pragma once
// The dragon's wing beat and roar, played on its own audio source by animation events.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class DragonSound : public Component {
 public:
  AudioClip dragonfly, dragonroar;

  void DragonFly();
  void DragonRoar();
  void LionRoar() {}  // shared animation events call it; the dragon has no lion roar

  static void Bind(TypeBuilder<DragonSound>& b);
};

}  // namespace ish
