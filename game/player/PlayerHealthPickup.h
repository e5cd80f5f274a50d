#pragma once
// A health or coin pickup in the city: the robot touching it collects it, and it comes back
// a few seconds later (5 s health, 10 s coins), any number of times.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

enum class power { health = 0, atm = 1 };

class PlayerHealthPickup : public Component {
 public:
  static constexpr int kCoins = 50;            ///< paid by a coin pickup
  static constexpr double kHealthBack = 5;     ///< seconds until a health pickup is back
  static constexpr double kCoinsBack = 10;     ///< seconds until a coin pickup is back

  power robotpower = power::health;  ///< 0 health, 1 coins

  void OnTriggerEnter(Collider& other) override;
  void activeAgain();

  static void Bind(TypeBuilder<PlayerHealthPickup>& b);
};

}  // namespace ish
