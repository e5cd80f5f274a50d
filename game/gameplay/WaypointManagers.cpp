/*
 * Fills Waypoints at start with the Waypoint components the engine finds.
 */
#include "game/gameplay/WaypointManagers.h"

#include "engine/core/Engine.h"
#include "game/gameplay/Waypoint.h"

namespace ish {

ISH_COMPONENT(WaypointManagers)

void WaypointManagers::Bind(TypeBuilder<WaypointManagers>& b) { b.Field("Waypoints", &WaypointManagers::Waypoints); }

void WaypointManagers::Start() {
  // Entries set beforehand through the bound field are dropped, so none is listed twice.
  Waypoints.clear();
  for (Waypoint* w : engine().FindObjectsOfType<Waypoint>()) Waypoints.emplace_back(w);
}

}  // namespace ish
