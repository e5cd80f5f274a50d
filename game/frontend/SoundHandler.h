#pragma once
// Plays the voice-over cheers after a reward and the cash sound of a coin pickup.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class AudioSource;

class SoundHandler : public Component {
 public:
  static inline Ref<SoundHandler> instance;  // always the newest handler

  Ref<AudioSource> audioSource;   // plays every sound of the handler
  Ref<AudioSource> cash;          // kept for the scene data; not played
  std::vector<AudioClip> sounds;  // voice-over cheers; the last one is never drawn
  AudioClip cashcollect;

  void Awake() override;
  void PlayVoiceOverSound();
  void cashCollectSound();

  static void Bind(TypeBuilder<SoundHandler>& b);
};

}  // namespace ish
