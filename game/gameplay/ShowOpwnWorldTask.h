#pragma once
// Marks an open-world task stage when enabled, and may warn that a boss is coming.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class ShowOpwnWorldTask : public Component {
 public:
  Ref<GameObject> OpenworldTask;  ///< the task marker
  bool task = false;              ///< show the marker (else hide it)
  bool boss = false;              ///< show the game manager's boss warning

  void OnEnable() override;

  static void Bind(TypeBuilder<ShowOpwnWorldTask>& b);
};

}  // namespace ish
