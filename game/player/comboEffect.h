#pragma once
// The combo's punches: every punch effect comes on whenever the combo effect is shown.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class comboEffect : public Component {
 public:
  std::vector<Ref<GameObject>> toonPunch;

  void OnEnable() override;

  static void Bind(TypeBuilder<comboEffect>& b);
};

}  // namespace ish
