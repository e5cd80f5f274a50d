#pragma once
// Ramming damage of the player's road vehicles: a hard enough hit hurts an enemy robot or a
// traffic car, and a city car touched stops being pushed while the contact lasts. On the
// truck it also hides the buttons that do not belong to it while the truck is in use.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class MagnitudeCollission : public Component {
 public:
  static constexpr float kMinSpeed = 0.5f;     ///< m/s of relative speed a hit must exceed
  static constexpr float kRobotDamage = 150;   ///< to a noticing enemy robot
  static constexpr int kTrafficDamage = 100;   ///< to a traffic car

  Ref<GameObject> camera;       ///< the vehicle's camera; kept for the data, not used here
  bool truck = false;           ///< this is the truck
  Ref<GameObject> nosParticle;  ///< nitro flames; the nitro button shows and hides them
  std::vector<Ref<GameObject>> btn;  ///< hidden while the truck is in use

  void OnEnable() override;
  void OnDisable() override;
  void OnCollisionEnter(const Collision& c) override;
  void OnCollisionExit(const Collision& c) override;

  static void Bind(TypeBuilder<MagnitudeCollission>& b);
};

}  // namespace ish
