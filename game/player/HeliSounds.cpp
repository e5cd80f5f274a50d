/*
 * Each frame turns the parent controller's engine force into a ratio and writes it to this
 * object's audio source. Without a parent or controller the last sound settings stay.
 */
#include "game/player/HeliSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "platform/flight/HeliController.h"

namespace ish {

ISH_COMPONENT(HeliSounds)

void HeliSounds::Bind(TypeBuilder<HeliSounds>& b) {
  b.Field("_heli", &HeliSounds::_heli).Field("_heliEngineForceValue", &HeliSounds::_heliEngineForceValue);
}

void HeliSounds::Awake() {
  Transform* p = transform().parent();
  _heli = p ? p->gameObject() : nullptr;
}

void HeliSounds::Update() {
  const HeliController* heli = _heli.get() ? _heli->GetComponent<HeliController>() : nullptr;
  if (!heli) return;
  const float max = heli->MaxEngineForce();
  // A maximum of zero or less gives 0 instead of a division, so the sound is silent.
  _heliEngineForceValue = max > 0 ? Clamp01(heli->EngineForce() / max) : 0;
  if (auto* s = GetComponent<AudioSource>()) {
    s->volume = _heliEngineForceValue;
    s->pitch = _heliEngineForceValue + 0.1f;
  }
}

}  // namespace ish
