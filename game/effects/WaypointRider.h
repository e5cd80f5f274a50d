#pragma once
// Rides its object along the scene's "Waypoints" path, child by child, turning into the way it
// goes, and removes the object at the last point (parade cars, birds).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class WaypointRider : public Component {
 public:
  float movementSpeed = 3;  ///< metres per second; default 3

  void Start() override;
  void FixedUpdate() override;

  int targetWaypoint() const { return _targetWaypoint; }

  static void Bind(TypeBuilder<WaypointRider>& b);

 private:
  int _targetWaypoint = 0;
  Ref<GameObject> _waypoints;
  bool done_ = false;
};

}  // namespace ish
