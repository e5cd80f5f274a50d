#pragma once
// Moves its object to where the player's form stands each time it is shown, so the
// level-complete barrier goes up around the player rather than at the origin.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class PlaceAtPlayer : public Component {
 public:
  void OnEnable() override;

  static void Bind(TypeBuilder<PlaceAtPlayer>& b);
};

}  // namespace ish
