#include "game/player/TrainEngineSOund.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace ish {

ISH_COMPONENT(TrainEngineSOund)

void TrainEngineSOund::Bind(TypeBuilder<TrainEngineSOund>&) {}

namespace {
// A collider of a player form: its own object, or the body it belongs to, is tagged "Player".
bool OfPlayer(Collider& c) {
  if (c.gameObject()->CompareTag("Player")) return true;
  const Rigidbody* rb = c.attachedRigidbody();
  return rb && rb->gameObject()->CompareTag("Player");
}
}  // namespace

void TrainEngineSOund::OnTriggerEnter(Collider& other) {
  if (!OfPlayer(other)) return;
  if (auto* s = GetComponent<AudioSource>()) s->SetEnabled(true);
}

void TrainEngineSOund::OnTriggerExit(Collider& other) {
  if (!OfPlayer(other)) return;
  if (auto* s = GetComponent<AudioSource>()) s->SetEnabled(false);
}

}  // namespace ish
