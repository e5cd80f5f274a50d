#pragma once
// The nitro button of the road vehicles: held, it widens the vehicle camera's view, presses
// the gas, and shows the wind and the active vehicle's nitro flames; let go, all goes back.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class noscontroller : public Component {
 public:
  static constexpr float kBoostMinFov = 70, kBoostMaxFov = 90;  ///< degrees while held
  static constexpr float kMinFov = 50, kMaxFov = 70;            ///< degrees after

  Ref<GameObject> _vehicleCam;  ///< carries the car camera
  Ref<GameObject> _gas;         ///< the dashboard's gas pedal (a hold button)
  Ref<GameObject> _windeffect;

  void mouseDown();
  void mouseUp();

  static void Bind(TypeBuilder<noscontroller>& b);

 private:
  void Boost(bool on);
};

}  // namespace ish
