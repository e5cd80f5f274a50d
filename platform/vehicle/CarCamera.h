#pragma once
// The car's camera: sits beside a ThirdPersonFollowCamera (which keeps it behind the car) and
// widens its field of view with speed, from `minimumFieldOfView` at a standstill to
// `maximumFieldOfView` at the car's top speed. The nitro sets the range (70/90 while held,
// 50/70 after) through SetFieldOfViewRange.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class CarController;

class CarCamera : public Component {
 public:
  float minimumFieldOfView = 50;  ///< degrees at a standstill
  float maximumFieldOfView = 70;  ///< degrees at top speed
  float fieldOfViewRate = 4;      ///< per second: how fast the view follows the speed

  void SetFieldOfViewRange(float minimum, float maximum);
  // The car the camera follows now, or null.
  CarController* Car() const;

  void LateUpdate() override;

  static void Bind(TypeBuilder<CarCamera>& b);
};

}  // namespace ish
