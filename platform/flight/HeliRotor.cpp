/*
 * Turns the blades each update by an angle scaled to the frame time, so the spin rate does not
 * depend on frame rate.
 */
#include "platform/flight/HeliRotor.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace ish {

ISH_COMPONENT(HeliRotor)

void HeliRotor::Bind(TypeBuilder<HeliRotor>& b) {
  b.Field("blades", &HeliRotor::blades)
      .Field("axis", &HeliRotor::axis)
      .Field("RotorSpeed", &HeliRotor::RotorSpeed)
      .Field("maxRotorSpeed", &HeliRotor::maxRotorSpeed);
}

void HeliRotor::Update() {
  GameObject* g = blades.get() ? blades.get() : gameObject();
  const float deg = RotorSpeed * engine().time().deltaTime;
  Transform& t = g->transform();
  // Multiplying on the right turns about the blades' own axis; normalising stops rounding error
  // building up over many frames.
  t.localRotation = (t.localRotation * Quat::AngleAxis(deg, axis == 0 ? Vec3::Up() : Vec3::Right())).Normalized();
}

}  // namespace ish
