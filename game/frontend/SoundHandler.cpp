#include "game/frontend/SoundHandler.h"

#include "engine/core/Engine.h"

namespace ish {

ISH_COMPONENT(SoundHandler)

void SoundHandler::Bind(TypeBuilder<SoundHandler>& b) {
  b.Field("sounds", &SoundHandler::sounds)
      .Field("cashcollect", &SoundHandler::cashcollect)
      .Method("PlayVoiceOverSound", &SoundHandler::PlayVoiceOverSound)
      .Method("cashCollectSound", &SoundHandler::cashCollectSound);
}

void SoundHandler::Awake() { instance = this; }

void SoundHandler::PlayVoiceOverSound() {}

void SoundHandler::cashCollectSound() {}

}  // namespace ish
