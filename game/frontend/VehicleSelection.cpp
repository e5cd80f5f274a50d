#include "game/frontend/VehicleSelection.h"

namespace ish {

ISH_COMPONENT(VehicleSelection)

void VehicleSelection::Bind(TypeBuilder<VehicleSelection>& b) {
  b.Field("vIndex", &VehicleSelection::vIndex)
      .Method("ButtonClick", &VehicleSelection::ButtonClick)
      .Method("UpdateCoins", &VehicleSelection::UpdateCoins)
      .Method("Waitt", &VehicleSelection::Waitt);
}

void VehicleSelection::Awake() { instance = this; }
void VehicleSelection::Start() {}
void VehicleSelection::FixedUpdate() {}
void VehicleSelection::ButtonClick(std::string) {}
void VehicleSelection::UpdateCoins() {}
void VehicleSelection::Waitt() {}
void VehicleSelection::RobotPowers() {}
void VehicleSelection::HideVehicles() {}
void VehicleSelection::UnLockVehicles() {}
void VehicleSelection::UnlockedVehicles() {}
void VehicleSelection::DecreaseCoin() {}
void VehicleSelection::UnlockLevelCheck() {}

}  // namespace ish
