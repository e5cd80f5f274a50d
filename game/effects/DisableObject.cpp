/*
 * Each enable schedules Hide after time seconds, and Hide deactivates the object.
 */
#include "game/effects/DisableObject.h"

#include "engine/core/Engine.h"

namespace ish {

ISH_COMPONENT(DisableObject)

void DisableObject::Bind(TypeBuilder<DisableObject>& b) {
  // OnEnable names Hide by string, so that string and the bound name have to match.
  b.Field("time", &DisableObject::time).Method("Hide", &DisableObject::Hide);
}

void DisableObject::OnEnable() { Invoke("Hide", time); }

void DisableObject::Hide() { gameObject()->SetActive(false); }

}  // namespace ish
