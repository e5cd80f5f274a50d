#pragma once
// Third-person character controller's follow camera, reduced to what the game switches: it
// sits on the main camera, starts switched off in the scene data and is enabled when play
// begins. While enabled it keeps behind `target` at `offset`.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class ThirdPersonFollowCamera : public Component {
 public:
  Ref<GameObject> target;       ///< followed object; none keeps the camera still
  Vec3 offset{0, 3, -6};        ///< metres, in the target's frame

  void LateUpdate() override;

  static void Bind(TypeBuilder<ThirdPersonFollowCamera>& b);
};

}  // namespace ish
