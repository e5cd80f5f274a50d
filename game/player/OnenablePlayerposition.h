#pragma once
// A spawn point that moves the current player form to itself whenever it is switched on.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class OnenablePlayerposition : public Component {
 public:
  Ref<GameObject> playerposition;  ///< where the player is put

  void OnEnable() override;

  static void Bind(TypeBuilder<OnenablePlayerposition>& b);
};

}  // namespace ish
