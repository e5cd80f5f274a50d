#pragma once
// Opens and closes one panel from buttons (the reward-claim screen, dialogs that no menu
// controller owns).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class PanelSwitch : public Component {
 public:
  Ref<GameObject> target;  ///< the panel

  void Open();
  void Close();

  static void Bind(TypeBuilder<PanelSwitch>& b);
};

}  // namespace ish
