/*
 * Reads the stored robot choice once at start and uses it as the index of the train to show, so
 * the list must follow the robot order.
 */
#include "game/frontend/TrainSelection.h"

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "game/frontend/FrontendUtil.h"
#include "game/gameplay/StoredProgress.h"

namespace ish {

ISH_COMPONENT(TrainSelection)

void TrainSelection::Bind(TypeBuilder<TrainSelection>& b) { b.Field("train", &TrainSelection::train); }

void TrainSelection::Start() {
  robotselection = front::ReadInt(*this, keys::kVehicleIndex);
  ShowOnly(train, robotselection, *this, "train");
}

}  // namespace ish
