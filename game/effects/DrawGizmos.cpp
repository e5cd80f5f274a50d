/*
 * Binds the marker's colour and size; there is no drawing code here.
 */
#include "game/effects/DrawGizmos.h"

namespace ish {

ISH_COMPONENT(DrawGizmos)

void DrawGizmos::Bind(TypeBuilder<DrawGizmos>& b) { b.Field("color", &DrawGizmos::color).Field("size", &DrawGizmos::size); }

}  // namespace ish
