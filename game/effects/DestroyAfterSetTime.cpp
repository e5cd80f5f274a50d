/*
 * Start asks the engine once to destroy this object after time seconds; showing the object again
 * later makes no new request.
 */
#include "game/effects/DestroyAfterSetTime.h"

#include "engine/core/Engine.h"

namespace ish {

ISH_COMPONENT(DestroyAfterSpecificTime)

void DestroyAfterSpecificTime::Bind(TypeBuilder<DestroyAfterSpecificTime>& b) { b.Field("time", &DestroyAfterSpecificTime::time); }

void DestroyAfterSpecificTime::Start() { engine().Destroy(gameObject(), time); }

}  // namespace ish
