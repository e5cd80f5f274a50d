/*
 * Registers a component that stores one index, reachable as a field and through its accessor
 * methods.
 */
#include "game/gameplay/SpawnLocation.h"

namespace ish {

ISH_COMPONENT(SpawnLocation)

void SpawnLocation::Bind(TypeBuilder<SpawnLocation>& b) {
  b.Field("spawnIndex", &SpawnLocation::spawnIndex)
      .Method("SetIndex", &SpawnLocation::SetIndex)
      .Method("GetIndex", &SpawnLocation::GetIndex);
}

}  // namespace ish
