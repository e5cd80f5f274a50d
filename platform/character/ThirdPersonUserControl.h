#pragma once
// The input part of the third-person character: reads the axes "Horizontal" and "Vertical"
// and the button "Jump", turns them into a direction relative to the camera's heading, and
// hands it to the ThirdPersonCharacter on the same object. Switching it off leaves the
// character standing (the dragon switches input and controller separately when it flies).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class ThirdPersonUserControl : public Component {
 public:
  Ref<GameObject> cameraObject;  ///< whose heading "forward" means; none: the world's +z
  std::string jumpButton = "Jump";  ///< input button that jumps

  void FixedUpdate() override;
  void OnDisable() override;

  // The world direction the stick asks for now (length 0..1).
  Vec3 Wanted() const;

  static void Bind(TypeBuilder<ThirdPersonUserControl>& b);
};

}  // namespace ish
