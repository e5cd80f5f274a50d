#pragma once
// Removes its object once, a set time after it first starts (blasts, debris).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class DestroyAfterSpecificTime : public Component {
 public:
  float time = 0;  ///< seconds of game time; default 0

  void Start() override;

  static void Bind(TypeBuilder<DestroyAfterSpecificTime>& b);
};

}  // namespace ish
