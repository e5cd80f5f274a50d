/*
 * Passes trigger entries on to the calls bound to CheckpointActivated, without a filter or a
 * once-only latch.
 */
#include "game/gameplay/Checkpoint.h"

#include "engine/core/Engine.h"

namespace ish {

ISH_COMPONENT(Checkpoint)

void Checkpoint::Bind(TypeBuilder<Checkpoint>& b) { b.Field("CheckpointActivated", &Checkpoint::CheckpointActivated); }

void Checkpoint::OnTriggerEnter(Collider&) {
  engine().log().Info("Activate");
  CheckpointActivated.Invoke();
}

}  // namespace ish
