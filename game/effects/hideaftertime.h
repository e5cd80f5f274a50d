#pragma once
// Hides its object once, a while after it first starts.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class hideaftertime : public Component {
 public:
  float time = 0;  ///< seconds of game time after the first start; default 0

  void Start() override;
  void hideObject();

  static void Bind(TypeBuilder<hideaftertime>& b);
};

}  // namespace ish
