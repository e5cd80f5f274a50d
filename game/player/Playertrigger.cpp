/*
 * Entering and leaving the trigger both go through Set, which reacts only to objects tagged Player
 * and switches one target, chosen by the dragon flag.
 */
#include "game/player/Playertrigger.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerUtil.h"

namespace ish {

ISH_COMPONENT(Playertrigger)

void Playertrigger::Bind(TypeBuilder<Playertrigger>& b) {
  b.Field("showPortion", &Playertrigger::showPortion)
      .Field("dragon", &Playertrigger::dragon)
      .Field("dragonsound", &Playertrigger::dragonsound);
}

void Playertrigger::Set(bool on) {
  // With dragon false the sound is never touched; with it true, showPortion is left as it is.
  if (!dragon) return player::SetOn(showPortion, on);
  if (AudioSource* s = dragonsound.get()) s->SetEnabled(on);
}

void Playertrigger::OnTriggerEnter(Collider& other) {
  if (other.gameObject() && other.gameObject()->CompareTag("Player")) Set(true);
}

void Playertrigger::OnTriggerExit(Collider& other) {
  if (other.gameObject() && other.gameObject()->CompareTag("Player")) Set(false);
}

}  // namespace ish
