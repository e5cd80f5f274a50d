#pragma once
// City cars of the traffic package stop being pushed while the robot or a player vehicle
// leans on them, and their engine sound goes quiet meanwhile.
namespace ish {

class GameObject;

// hold: the car's body turns kinematic and the `enginesound` object of its wheel component
// goes off; let go: the body is dynamic again and the sound back on.
void HoldCityCar(GameObject& car, bool hold);

}  // namespace ish
