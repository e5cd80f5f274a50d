/*
 * Schedules the object's destruction from Start, so showing it again later does not restart the
 * countdown.
 */
#include "game/effects/AutoDestroy.h"

#include "engine/core/Engine.h"

namespace ish {

ISH_COMPONENT(AutoDestroy)

void AutoDestroy::Bind(TypeBuilder<AutoDestroy>& b) { b.Field("timeLeft", &AutoDestroy::timeLeft); }

void AutoDestroy::Start() { engine().Destroy(gameObject(), timeLeft); }

}  // namespace ish
