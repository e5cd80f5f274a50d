/*
 * Registers a component without fields, methods or behaviour of its own.
 */
#include "game/gameplay/ObjectSpawner.h"

namespace ish {

ISH_COMPONENT(ObjectSpawner)

void ObjectSpawner::Bind(TypeBuilder<ObjectSpawner>&) {}

}  // namespace ish
