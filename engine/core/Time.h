#pragma once
#include <cstdint>

namespace ish {

// Game time advances by the frame time times the time scale; real time never stops.
struct Time {
  double time = 0;           ///< game seconds since start (fixed-step time inside a step)
  double unscaledTime = 0;   ///< real seconds since start
  double fixedTime = 0;      ///< game time of the last physics step
  float deltaTime = 0;       ///< game seconds of this frame (the step length inside a step)
  float unscaledDeltaTime = 0;
  float timeScale = 1;       ///< 0 freezes game time, waits and delayed calls
  float fixedDeltaTime = 0.02f;  ///< seconds of game time per physics step
  float maximumDeltaTime = 1.0f / 3.0f;  ///< longest frame counted, so a stall can't explode the steps
  uint64_t frameCount = 0;   ///< frames completed
  bool inFixedStep = false;
};

}  // namespace ish
