#pragma once
// Aura effect on the transforming robot while it is shown.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class OnEnablerobottransform : public Component {
 public:
  Ref<GameObject> auratest;

  void OnEnable() override;
  void OnDisable() override;
  // The transforming robot's animation carries these events; the fighting robot handles them.
  void HurriKickCollider() {}
  void HurriOffKickCollider() {}

  static void Bind(TypeBuilder<OnEnablerobottransform>& b);
};

}  // namespace ish
