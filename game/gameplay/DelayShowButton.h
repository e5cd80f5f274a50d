#pragma once
// Keeps a button away for a while after the scene starts (a close button the player must
// not hit before reading).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class DelayShowButton : public Component {
 public:
  Ref<GameObject> ok;  ///< the button held back
  float time = 0;      ///< seconds of game time before it shows; default 0

  void Start() override;
  void ShowOk();

  static void Bind(TypeBuilder<DelayShowButton>& b);
};

}  // namespace ish
