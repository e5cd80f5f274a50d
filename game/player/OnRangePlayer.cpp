/*
 * Shows the first child when the robot enters the trigger and hides it when it leaves; it starts
 * hidden at each enabling.
 */
#include "game/player/OnRangePlayer.h"

#include "engine/physics/Collider.h"

namespace ish {

ISH_COMPONENT(OnRangePlayer)

namespace {
// Compares the exact name of the collider's own object, so renaming the robot stops the marker.
bool IsRobot(const Collider& c) { return c.gameObject() && c.gameObject()->name == "TrainRobot"; }
}  // namespace

void OnRangePlayer::ShowMarker(bool on) {
  if (Transform* first = transform().GetChild(0)) first->gameObject()->SetActive(on);
}

void OnRangePlayer::OnEnable() { ShowMarker(false); }

void OnRangePlayer::OnTriggerEnter(Collider& other) {
  if (IsRobot(other)) ShowMarker(true);
}

void OnRangePlayer::OnTriggerExit(Collider& other) {
  if (IsRobot(other)) ShowMarker(false);
}

}  // namespace ish
