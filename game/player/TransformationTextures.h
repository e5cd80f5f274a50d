#pragma once
// Paints the robot in the colours of the chosen robot, once, then removes itself after 2 s.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"

namespace ish {

class TransformationTextures : public Component {
 public:
  std::vector<Ref<GameObject>> RobotBody;    ///< renderers with two material slots
  std::vector<Ref<GameObject>> RobotSide;    ///< renderers with one material
  std::vector<MaterialPtr> _Robottexture;      ///< by robot choice: body slot 0
  std::vector<MaterialPtr> _Robotsidetexture;  ///< by robot choice: body slot 1 and side parts
  int vIndex = 0;                            ///< robot choice, read when created

  void Awake() override;
  void SetTexture();

  static void Bind(TypeBuilder<TransformationTextures>& b);
};

}  // namespace ish
