/*
 * Each call looks up the audio source on its own object and plays the clip as a one-shot, so a
 * roar does not cut off a wing beat; without a source nothing happens.
 */
#include "game/player/DragonSound.h"

#include "engine/audio/AudioSource.h"

namespace ish {

ISH_COMPONENT(DragonSound)

void DragonSound::Bind(TypeBuilder<DragonSound>& b) {
  b.Field("dragonfly", &DragonSound::dragonfly)
      .Field("dragonroar", &DragonSound::dragonroar)
      .Method("DragonFly", &DragonSound::DragonFly)
      .Method("DragonRoar", &DragonSound::DragonRoar)
      .Method("LionRoar", &DragonSound::LionRoar);
}

void DragonSound::DragonFly() {
  if (auto* s = GetComponent<AudioSource>()) s->PlayOneShot(dragonfly);
}

void DragonSound::DragonRoar() {
  if (auto* s = GetComponent<AudioSource>()) s->PlayOneShot(dragonroar);
}

}  // namespace ish
