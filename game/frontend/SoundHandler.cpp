/*
 * Plays one-shot sounds through a single audio source: a random voice-over clip or the coin clip.
 * Awake stores the handler in the static instance, replacing an earlier one. A missing source is
 * logged and nothing plays.
 */
#include "game/frontend/SoundHandler.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace ish {

ISH_COMPONENT(SoundHandler)

void SoundHandler::Bind(TypeBuilder<SoundHandler>& b) {
  b.Field("audioSource", &SoundHandler::audioSource)
      .Field("cash", &SoundHandler::cash)
      .Field("sounds", &SoundHandler::sounds)
      .Field("cashcollect", &SoundHandler::cashcollect)
      .Method("PlayVoiceOverSound", &SoundHandler::PlayVoiceOverSound)
      .Method("cashCollectSound", &SoundHandler::cashCollectSound);
}

void SoundHandler::Awake() { instance = this; }

void SoundHandler::PlayVoiceOverSound() {
  AudioSource* src = audioSource.get();
  // The empty test must come before the draw, as no index would be valid for an empty list.
  if (!src || sounds.empty()) {
    engine().log().Error("PlayVoiceOverSound: {} has no audio source or no voice-over clips",
                         gameObject()->Path());
    return;
  }
  // The last clip is never drawn; with a single clip, that one plays.
  int i = engine().random().Range(0, static_cast<int>(sounds.size()) - 1);
  // With four clips the draw runs from 0 up to but not including 3, so the index is 0, 1 or 2.
  src->PlayOneShot(sounds[static_cast<size_t>(i)]);
}

void SoundHandler::cashCollectSound() {
  if (AudioSource* src = audioSource.get()) src->PlayOneShot(cashcollect);
  else engine().log().Error("cashCollectSound: {} has no audio source", gameObject()->Path());
}

}  // namespace ish
