#include "game/effects/WaypointRider.h"

#include "engine/core/Engine.h"

namespace ish {

ISH_COMPONENT(WaypointRider)

void WaypointRider::Bind(TypeBuilder<WaypointRider>& b) {
  b.Field("movementSpeed", &WaypointRider::movementSpeed).Field("_targetWaypoint", &WaypointRider::_targetWaypoint);
}

void WaypointRider::Start() {
  GameObject* found = nullptr;
  for (GameObject* g : engine().FindAllNamed("Waypoints"))
    if (g->activeInHierarchy()) {
      found = g;
      break;
    }
  _waypoints = found;
  if (!found) engine().log().Error("WaypointRider: {}: no object named \"Waypoints\" in the scene", gameObject()->Path());
}

void WaypointRider::FixedUpdate() {
  GameObject* path = _waypoints.get();
  if (done_ || !path) return;
  Transform& points = path->transform();
  if (_targetWaypoint < 0 || _targetWaypoint >= points.childCount()) return;
  Transform& me = transform();
  Vec3 d = points.GetChild(_targetWaypoint)->position() - me.position();
  if (d.Magnitude() < 0.1f) {
    if (_targetWaypoint + 1 >= points.childCount()) {
      done_ = true;  // gone at the end of the frame; the remaining steps must not move it on
      engine().Destroy(gameObject());
      return;
    }
    _targetWaypoint += 1;
  } else {
    me.SetPosition(me.position() + d.Normalized() * movementSpeed * time().deltaTime);
  }
  if (d.Magnitude() > 1e-6f) {
    Quat look = Quat::LookRotation(d.Normalized());
    Quat now = me.rotation();
    // A straight blend, halfway each step; flip to the near side so it never turns the long way.
    float dot = now.x * look.x + now.y * look.y + now.z * look.z + now.w * look.w;
    float s = dot < 0 ? -1.0f : 1.0f;
    me.SetRotation(Quat{now.x + (s * look.x - now.x) * 0.5f, now.y + (s * look.y - now.y) * 0.5f,
                        now.z + (s * look.z - now.z) * 0.5f, now.w + (s * look.w - now.w) * 0.5f}
                       .Normalized());
  }
}

}  // namespace ish
