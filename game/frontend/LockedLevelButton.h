#pragma once
// A level or task button that shows whether it is open: its lock icon follows the button's
// interactable switch, and pressing it while locked puts up a short hint instead of nothing.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class LockedLevelButton : public Component {
 public:
  Ref<GameObject> lockIcon;  ///< shown while the button is not interactable
  Ref<GameObject> hint;      ///< shown on a locked press; hides itself (a DisableObject on it)

  void LateUpdate() override;
  void ShowLockedHint();

  static void Bind(TypeBuilder<LockedLevelButton>& b);
};

}  // namespace ish
