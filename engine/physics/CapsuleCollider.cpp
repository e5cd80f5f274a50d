/*
 * Exposes a capsule's centre, radius, height and direction to reflection, with Collider named as
 * the base they add to.
 */
#include "engine/physics/Collider.h"

namespace ish {

ISH_COMPONENT(CapsuleCollider)

void CapsuleCollider::Bind(TypeBuilder<CapsuleCollider>& b) {
  b.Base<Collider>()
      .Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

}  // namespace ish
