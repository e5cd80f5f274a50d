/*
 * Copies the rotation of `tire` onto its own transform each frame, and leaves it alone while
 * `tire` is unset.
 */
#include "game/player/TireRotation.h"

namespace ish {

ISH_COMPONENT(TireRotation)

void TireRotation::Bind(TypeBuilder<TireRotation>& b) { b.Field("tire", &TireRotation::tire); }

void TireRotation::Update() {
  if (GameObject* t = tire.get()) transform().SetRotation(t->transform().rotation());
}

}  // namespace ish
