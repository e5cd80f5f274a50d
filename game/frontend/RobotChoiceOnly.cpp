/*
 * Compares the stored robot choice with the list once, on waking, and deactivates the object if it
 * is absent. An empty list hides the object for every robot.
 */
#include "game/frontend/RobotChoiceOnly.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/frontend/FrontendUtil.h"
#include "game/gameplay/StoredProgress.h"

namespace ish {

ISH_COMPONENT(RobotChoiceOnly)

void RobotChoiceOnly::Bind(TypeBuilder<RobotChoiceOnly>& b) { b.Field("choices", &RobotChoiceOnly::choices); }

void RobotChoiceOnly::Awake() {
  int robot = front::ReadInt(*this, keys::kVehicleIndex);
  if (std::find(choices.begin(), choices.end(), robot) == choices.end()) gameObject()->SetActive(false);
}

}  // namespace ish
