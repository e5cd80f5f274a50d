#pragma once
// Turns its object to face a target every frame while enabled (front wheels steering at the
// player, turrets).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class LookAtConstraint : public Component {
 public:
  Ref<GameObject> target;  ///< what to face; empty: the game manager's active player form
  bool keepLevel = true;   ///< turn about the vertical only; default true

  void LateUpdate() override;
  static void Bind(TypeBuilder<LookAtConstraint>& b);
};

}  // namespace ish
