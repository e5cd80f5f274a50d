#pragma once
// Offers the rating prompt when its object shows at the end of the third, sixth and tenth
// level, unless the player rated already.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class oneneblecomplete : public Component {
 public:
  Ref<GameObject> rateus;  ///< the rating prompt
  int levelno = 0;         ///< the level just played (0-based), read when shown

  void OnEnable() override;

  static void Bind(TypeBuilder<oneneblecomplete>& b);
};

}  // namespace ish
