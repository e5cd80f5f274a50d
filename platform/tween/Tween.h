#pragma once
// Starting tweens from code with the usual keyed arguments:
//   Tween::ScaleTo(obj, {{"x", 0.9f}, {"y", 1.0f}, {"time", 0.3f}, {"easetype", "easeOutElastic"},
//                        {"loopType", "pingPong"}, {"oncomplete", "scaleeffect"},
//                        {"oncompletetarget", obj}});
// Keys: x, y, z, time, delay, easetype, loopType, oncomplete, oncompletetarget (case does not
// matter). A new scale tween on an object replaces the one it has. A bad key or value is
// logged with the object's path and the key, and no tween starts.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Arg.h"

namespace ish {

class GameObject;
class ScaleTween;

using TweenArgs = std::vector<std::pair<std::string, Arg>>;

namespace Tween {
ScaleTween* ScaleTo(GameObject* obj, const TweenArgs& args);
// Stops and removes every tween on the object.
void Stop(GameObject* obj);
}  // namespace Tween

}  // namespace ish
