#pragma once
// Makes its object turn as another one does (a wheel following its hub).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class TireRotation : public Component {
 public:
  Ref<GameObject> tire;  ///< whose rotation is copied

  void Update() override;

  static void Bind(TypeBuilder<TireRotation>& b);
};

}  // namespace ish
