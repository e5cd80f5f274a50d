#pragma once
// An explosion: throws every physical object near it outwards, then goes.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class DestroyBlastEnemies : public Component {
 public:
  float radius = 5;   ///< world units; default 5
  float power = 10;   ///< explosion force; default 10

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void Destroy();

  static void Bind(TypeBuilder<DestroyBlastEnemies>& b);

 private:
  bool pending_ = false;  // the push is still to come
};

}  // namespace ish
