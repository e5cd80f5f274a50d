/*
 * Widens the camera's view as the followed car speeds up. LateUpdate finds the car through the
 * ThirdPersonFollowCamera on the same object, turns its speed into a wanted angle and moves the
 * Camera part of the way there.
 */
#include "platform/vehicle/CarCamera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "platform/character/ThirdPersonFollowCamera.h"
#include "platform/vehicle/CarController.h"

namespace ish {

ISH_COMPONENT(CarCamera)

void CarCamera::Bind(TypeBuilder<CarCamera>& b) {
  b.Field("minimumFieldOfView", &CarCamera::minimumFieldOfView)
      .Field("maximumFieldOfView", &CarCamera::maximumFieldOfView)
      .Field("fieldOfViewRate", &CarCamera::fieldOfViewRate)
      .Method("SetFieldOfViewRange", &CarCamera::SetFieldOfViewRange);
}

void CarCamera::SetFieldOfViewRange(float minimum, float maximum) {
  if (!std::isfinite(minimum) || !std::isfinite(maximum)) return;
  // The minimum is settled first because it bounds the maximum: (90, 70) gives 90 and 90.
  minimumFieldOfView = Clamp(minimum, 1, 179);
  maximumFieldOfView = Clamp(maximum, minimumFieldOfView, 179);
}

CarController* CarCamera::Car() const {
  auto* follow = GetComponent<ThirdPersonFollowCamera>();
  GameObject* t = follow ? follow->Followed() : nullptr;
  return t ? t->GetComponent<CarController>() : nullptr;
}

void CarCamera::LateUpdate() {
  auto* cam = GetComponent<Camera>();
  if (!cam) return;
  const CarController* car = Car();
  // Reverse counts like forward, and no car means the minimum. At 15 of 30 m/s with a 50 to 70
  // range the wanted angle is 60.
  const float frac = car ? Clamp01(std::abs(car->speed()) / std::max(car->topSpeed, 0.1f)) : 0;
  const float want = LerpF(minimumFieldOfView, maximumFieldOfView, frac);
  // The clamp makes a long frame land on the wanted angle instead of overshooting; rate 4 over
  // 0.02 s closes 8% of the gap.
  cam->fieldOfView += (want - cam->fieldOfView) * Clamp01(fieldOfViewRate * engine().time().deltaTime);
}

}  // namespace ish
