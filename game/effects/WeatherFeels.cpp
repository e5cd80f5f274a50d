/*
 * Sets the skybox rotation each frame from total game time rather than by adding steps: at time 30
 * and multiplier 2 it is 60.
 */
#include "game/effects/WeatherFeels.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSettings.h"

namespace ish {

ISH_COMPONENT(WeatherFeels)

void WeatherFeels::Bind(TypeBuilder<WeatherFeels>& b) {
  b.Field("SkyMoveSpeedMultiplier", &WeatherFeels::SkyMoveSpeedMultiplier);
}

void WeatherFeels::Update() {
  RenderSettings::Skybox(engine()).SetFloat("_Rotation", static_cast<float>(time().time) * SkyMoveSpeedMultiplier);
}

}  // namespace ish
