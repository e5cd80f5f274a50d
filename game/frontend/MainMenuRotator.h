#pragma once
// Spins a decorative menu object about its own z axis.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class MainMenuRotator : public Component {
 public:
  static constexpr float kDegreesPerSecond = 81.0f;

  void Update() override;

  static void Bind(TypeBuilder<MainMenuRotator>& b);
};

}  // namespace ish
