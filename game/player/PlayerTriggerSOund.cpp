/*
 * Enables the AudioSource on its own object when something tagged Player enters the trigger and
 * disables it when that leaves; an object without an AudioSource is left alone.
 */
#include "game/player/PlayerTriggerSOund.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"

namespace ish {

ISH_COMPONENT(PlayerTriggerSOund)

void PlayerTriggerSOund::Set(bool on) {
  if (AudioSource* s = GetComponent<AudioSource>()) s->SetEnabled(on);
}

void PlayerTriggerSOund::OnTriggerEnter(Collider& other) {
  if (other.gameObject() && other.gameObject()->CompareTag("Player")) Set(true);
}

void PlayerTriggerSOund::OnTriggerExit(Collider& other) {
  if (other.gameObject() && other.gameObject()->CompareTag("Player")) Set(false);
}

}  // namespace ish
