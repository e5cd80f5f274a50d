#pragma once
// Removes its object a set time after each showing, so a pooled effect shown again still goes.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class DestroyDelayed : public Component {
 public:
  float destroyTime = 0;  ///< seconds of game time; default 0

  void OnEnable() override;

  static void Bind(TypeBuilder<DestroyDelayed>& b);
};

}  // namespace ish
