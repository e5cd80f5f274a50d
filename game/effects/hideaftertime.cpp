/*
 * Start schedules hideObject by name, so the name registered in Bind and the string given to
 * Invoke must stay the same.
 */
#include "game/effects/hideaftertime.h"

#include "engine/core/Engine.h"

namespace ish {

ISH_COMPONENT(hideaftertime)

void hideaftertime::Bind(TypeBuilder<hideaftertime>& b) {
  b.Field("time", &hideaftertime::time).Method("hideObject", &hideaftertime::hideObject);
}

void hideaftertime::Start() { Invoke("hideObject", time); }

void hideaftertime::hideObject() { gameObject()->SetActive(false); }

}  // namespace ish
