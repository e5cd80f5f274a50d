#pragma once
// Plays the voice-over cheers after a reward and the cash sound of a coin pickup.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class AudioSource;

class SoundHandler : public Component {
 public:
  static inline Ref<SoundHandler> instance;  // always the newest handler

  Ref<AudioSource> audioSource;     // plays every sound of the handler
  Ref<AudioSource> cash;            // kept for the scene data; not played
  std::vector<std::string> sounds;  // voice-over clips; the last one is never drawn
  std::string cashcollect;          // the cash clip

  void Awake() override;
  void PlayVoiceOverSound();
  void cashCollectSound();

  static void Bind(TypeBuilder<SoundHandler>& b);
};

}  // namespace ish
