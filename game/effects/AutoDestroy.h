#pragma once
// Removes its object a set time after it first starts.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class AutoDestroy : public Component {
 public:
  float timeLeft = 0;  ///< seconds of game time; default 0

  void Start() override;

  static void Bind(TypeBuilder<AutoDestroy>& b);
};

}  // namespace ish
