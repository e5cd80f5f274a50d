/*
 * Queues the destruction from OnEnable rather than Start, so every showing makes a new request
 * with destroyTime.
 */
#include "game/effects/DestroyDelayed.h"

#include "engine/core/Engine.h"

namespace ish {

ISH_COMPONENT(DestroyDelayed)

void DestroyDelayed::Bind(TypeBuilder<DestroyDelayed>& b) { b.Field("destroyTime", &DestroyDelayed::destroyTime); }

void DestroyDelayed::OnEnable() { engine().Destroy(gameObject(), destroyTime); }

}  // namespace ish
