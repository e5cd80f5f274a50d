/*
 * Registers a sphere collider and binds its centre and radius alongside Collider's own fields.
 */
#include "engine/physics/Collider.h"

namespace ish {

ISH_COMPONENT(SphereCollider)

void SphereCollider::Bind(TypeBuilder<SphereCollider>& b) {
  b.Base<Collider>().Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

}  // namespace ish
