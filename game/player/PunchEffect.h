#pragma once
// A hit volume of the robot (fist or kick): whatever it reaches takes a blow.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class PunchEffect : public Component {
 public:
  static constexpr float kRobotDamage = 250;  ///< to an enemy robot
  static constexpr float kCarDamage = 200;    ///< to an enemy car
  static constexpr int kTrafficDamage = 100;  ///< to a traffic car

  void OnTriggerEnter(Collider& other) override;

  static void Bind(TypeBuilder<PunchEffect>&) {}
};

}  // namespace ish
