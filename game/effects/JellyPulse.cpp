/*
 * Runs two looping scale tweens on the object: Start launches the squeeze and scaleeffect the
 * sway, with sizes and times supplied by the concrete component's Squeeze and Sway.
 */
#include "game/effects/JellyPulse.h"

#include "engine/core/Engine.h"
#include "platform/tween/Tween.h"

namespace ish {

ISH_COMPONENT(jellyeffect)
ISH_COMPONENT(jellyeffect_mode)

void JellyPulse::Start() {
  // The sway is reached two ways, by this timer and by the squeeze's oncomplete; with delayTime
  // 0.5 and a 0.3 s squeeze, the squeeze gets there first.
  Invoke("scaleeffect", delayTime);
  const Pulse p = Squeeze();
  Tween::ScaleTo(gameObject(), {{"x", p.x},
                                {"y", p.y},
                                {"time", p.time},
                                {"easetype", "easeOutElastic"},
                                {"loopType", "pingPong"},
                                {"oncomplete", "scaleeffect"},
                                {"oncompletetarget", gameObject()}});
}

void JellyPulse::scaleeffect() {
  const Pulse p = Sway();
  Tween::ScaleTo(gameObject(), {{"x", p.x},
                                {"y", p.y},
                                {"time", p.time},
                                {"easetype", "easeOutElastic"},
                                {"loopType", "pingPong"}});
}

}  // namespace ish
