/*
 * Sets ignoreListenerVolume once at start on each listed source that exists; empty entries are
 * skipped without a log entry.
 */
#include "game/frontend/IgnoreAudioListener.h"

#include "engine/audio/AudioSource.h"

namespace ish {

ISH_COMPONENT(IgnoreAudioListener)

void IgnoreAudioListener::Bind(TypeBuilder<IgnoreAudioListener>& b) {
  b.Field("ignorelistner", &IgnoreAudioListener::ignorelistner);
}

void IgnoreAudioListener::Start() {
  for (auto& s : ignorelistner)
    if (AudioSource* src = s.get()) src->ignoreListenerVolume = true;
}

}  // namespace ish
