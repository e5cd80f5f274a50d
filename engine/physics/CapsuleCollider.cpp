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

Bounds CapsuleCollider::LocalBounds() const {
  float len = std::max(height, radius * 2);
  Vec3 size = Vec3::One() * (radius * 2);
  if (direction == 0) size.x = len;
  else if (direction == 2) size.z = len;
  else size.y = len;
  return {center, size};
}

}  // namespace ish
