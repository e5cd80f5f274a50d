/*
 * Exposes a box's centre and size to reflection, on top of Collider's fields.
 */
#include "engine/physics/Collider.h"

namespace ish {

ISH_COMPONENT(BoxCollider)

void BoxCollider::Bind(TypeBuilder<BoxCollider>& b) {
  b.Base<Collider>().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

}  // namespace ish
