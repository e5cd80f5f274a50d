#pragma once
// Turns the sky slowly with play time, so clouds drift over the city.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class WeatherFeels : public Component {
 public:
  float SkyMoveSpeedMultiplier = 1;  ///< degrees of sky rotation per second of game time; default 1

  void Update() override;

  static void Bind(TypeBuilder<WeatherFeels>& b);
};

}  // namespace ish
