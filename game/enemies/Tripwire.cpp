#include "game/enemies/Tripwire.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace ish {

ISH_COMPONENT(Tripwire)

void Tripwire::Bind(TypeBuilder<Tripwire>& b) {
  b.Field("tag", &Tripwire::tag).Field("calls", &Tripwire::calls).Field("once", &Tripwire::once);
}

void Tripwire::OnTriggerEnter(Collider& other) {
  // Another trigger (an enemy's noticing range, a laser) is no body walking into the wire.
  if (other.isTrigger || !other.gameObject()->CompareTag(tag)) return;
  if (once && sprung_) return;
  sprung_ = true;
  calls.Invoke();
}

}  // namespace ish
