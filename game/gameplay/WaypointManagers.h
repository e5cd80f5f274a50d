#pragma once
// Collects every way point of the scene on its first frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Waypoint;

class WaypointManagers : public Component {
 public:
  std::vector<Ref<Waypoint>> Waypoints;

  void Start() override;
  static void Bind(TypeBuilder<WaypointManagers>& b);
};

}  // namespace ish
