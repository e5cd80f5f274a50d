#pragma once
// The car's dashboard canvas: gas, brake, left and right hold buttons (they hold the input
// buttons "Gas", "Brake", "SteerLeft" and "SteerRight" that the car reads) and a speed
// readout in km/h of whichever of `vehicles` is active. Code can press the pedals too.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class CarController;
class HoldButton;
class Text;

class CarDashboard : public Component {
 public:
  Ref<HoldButton> gasPedal, brakePedal, leftButton, rightButton;
  Ref<Text> speedText;                  ///< "72 km/h"; may be none
  std::vector<Ref<GameObject>> vehicles;  ///< the cars this dashboard serves, first active shown

  void SetGasPressed(bool on);
  void SetBrakePressed(bool on);
  bool GasPressed() const;
  CarController* Car() const;

  void OnDisable() override;
  void Update() override;

  static void Bind(TypeBuilder<CarDashboard>& b);
};

}  // namespace ish
