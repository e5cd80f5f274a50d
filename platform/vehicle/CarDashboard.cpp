/*
 * Passes pedal presses on to their HoldButtons and shows the speed of whichever listed vehicle is
 * active. Update asks Car afresh for the vehicle, so switching to another one needs no call here.
 */
#include "platform/vehicle/CarDashboard.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "platform/controls/HoldButton.h"
#include "platform/vehicle/CarController.h"

namespace ish {

ISH_COMPONENT(CarDashboard)

void CarDashboard::Bind(TypeBuilder<CarDashboard>& b) {
  b.Field("gasPedal", &CarDashboard::gasPedal)
      .Field("brakePedal", &CarDashboard::brakePedal)
      .Field("leftButton", &CarDashboard::leftButton)
      .Field("rightButton", &CarDashboard::rightButton)
      .Field("speedText", &CarDashboard::speedText)
      .Field("vehicles", &CarDashboard::vehicles)
      .Method("SetGasPressed", &CarDashboard::SetGasPressed)
      .Method("SetBrakePressed", &CarDashboard::SetBrakePressed)
      .Method("GasPressed", &CarDashboard::GasPressed);
}

// Does nothing when no pedal is assigned.
void CarDashboard::SetGasPressed(bool on) {
  if (HoldButton* b = gasPedal.get()) b->SetPressed(on);
}
void CarDashboard::SetBrakePressed(bool on) {
  if (HoldButton* b = brakePedal.get()) b->SetPressed(on);
}
bool CarDashboard::GasPressed() const { return gasPedal.get() && gasPedal->pressed(); }

// The first active vehicle in list order that has a CarController wins; null when there is none.
CarController* CarDashboard::Car() const {
  for (const auto& v : vehicles)
    if (GameObject* g = v.get(); g && g->activeInHierarchy())
      if (auto* c = g->GetComponent<CarController>()) return c;
  return nullptr;
}

void CarDashboard::OnDisable() {
  // A hidden dashboard holds nothing down.
  SetGasPressed(false);
  SetBrakePressed(false);
}

void CarDashboard::Update() {
  Text* t = speedText.get();
  if (!t) return;
  const CarController* car = Car();
  // abs drops the sign of reverse: -10 m/s is -36 km/h and shows as "36 km/h". Without a car it
  // shows 0.
  t->text = std::to_string(car ? int(std::lround(std::abs(car->KPH()))) : 0) + " km/h";
}

}  // namespace ish
