/*
 * Turns stick axes into a world direction on each physics step and passes it, with the jump
 * button's state, to the character component on the same object. It keeps no state of its own
 * between steps.
 */
#include "platform/character/ThirdPersonUserControl.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "platform/character/ThirdPersonCharacter.h"
#include "platform/controls/TouchInput.h"

namespace ish {

ISH_COMPONENT(ThirdPersonUserControl)

void ThirdPersonUserControl::Bind(TypeBuilder<ThirdPersonUserControl>& b) {
  b.Field("cameraObject", &ThirdPersonUserControl::cameraObject).Field("jumpButton", &ThirdPersonUserControl::jumpButton);
}

Vec3 ThirdPersonUserControl::Wanted() const {
  const TouchInput& in = InputOf(engine());
  const float h = in.GetAxis("Horizontal"), v = in.GetAxis("Vertical");
  Vec3 forward = Vec3::Forward(), right = Vec3::Right();
  if (GameObject* cam = cameraObject.get()) {
    const Vec3 f = cam->transform().forward();
    const Vec3 flat{f.x, 0, f.z};
    if (flat.SqrMagnitude() > 1e-6f) {
      forward = flat.Normalized();
      // Up crossed with forward gives right: for forward +z this is +x.
      right = Cross(Vec3::Up(), forward);
    }
  }
  Vec3 d = forward * v + right * h;
  const float m = d.Magnitude();
  // Both axes at full would give length 1.41; dividing keeps diagonals no faster than straight
  // lines.
  return m > 1 ? d / m : d;
}

void ThirdPersonUserControl::FixedUpdate() {
  auto* character = GetComponent<ThirdPersonCharacter>();
  if (!character || !character->enabled()) return;
  const TouchInput& in = InputOf(engine());
  character->Move(Wanted(), !jumpButton.empty() && in.GetButton(jumpButton));
}

void ThirdPersonUserControl::OnDisable() {
  // The character holds on to its last direction, so without this it would walk on.
  if (auto* character = GetComponent<ThirdPersonCharacter>()) character->Move({}, false);
}

}  // namespace ish
