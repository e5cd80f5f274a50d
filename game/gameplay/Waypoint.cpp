/*
 * Switches off its own Renderer at start; an object without one is left alone.
 */
#include "game/gameplay/Waypoint.h"

#include "engine/render/Renderer.h"

namespace ish {

ISH_COMPONENT(Waypoint)

void Waypoint::Bind(TypeBuilder<Waypoint>&) {}

void Waypoint::Start() {
  if (auto* r = GetComponent<Renderer>()) r->SetEnabled(false);
}

}  // namespace ish
