#include "game/frontend/SfxCheck.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "game/gameplay/StoredProgress.h"

namespace ish {

ISH_COMPONENT(SfxCheck)

void SfxCheck::Bind(TypeBuilder<SfxCheck>& b) { b.Field("AudioPlayer", &SfxCheck::AudioPlayer); }

void SfxCheck::Awake() {
  AudioPlayer = GetComponent<AudioSource>();
  AudioSource* src = AudioPlayer.get();
  if (!src) {
    engine().log().Error("SfxCheck: {} has no AudioSource", gameObject()->Path());
    return;
  }
  Prefs* prefs = Prefs::Of(engine());
  if (prefs && prefs->GetInt(keys::kSfxPlayerActive) == 1) {
    src->Play();
  } else {
    // Silent means silent: the source must not start by itself when it is enabled either.
    src->playOnAwake = false;
    src->Stop();
  }
}

}  // namespace ish
