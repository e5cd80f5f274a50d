#pragma once
// Starts the audio source of its object only when the stored sound switch is on.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class AudioSource;

class SfxCheck : public Component {
 public:
  Ref<AudioSource> AudioPlayer;  // taken from this object when created

  void Awake() override;

  static void Bind(TypeBuilder<SfxCheck>& b);
};

}  // namespace ish
