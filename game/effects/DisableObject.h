#pragma once
// Hides its object a while after each time it is shown (score pop-ups, hints).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class DisableObject : public Component {
 public:
  float time = 0;  ///< seconds of game time the object stays shown; default 0

  void OnEnable() override;
  void Hide();

  static void Bind(TypeBuilder<DisableObject>& b);
};

}  // namespace ish
