#pragma once
// Hides its own object a fixed time after each showing (info boxes that time out).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class hideinfopanel : public Component {
 public:
  float hidetime = 0;  ///< seconds of game time the object stays shown; default 0

  void OnEnable() override;
  void HidePanel();

  static void Bind(TypeBuilder<hideinfopanel>& b);
};

}  // namespace ish
