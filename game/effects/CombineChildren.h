#pragma once
// Merges, once when it starts, every visible mesh under its object into one mesh per
// material, so a block of static scenery costs one draw call per material.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class CombineChildren : public Component {
 public:
  bool generateTriangleStrips = true;  ///< passed to the mesh-combining utility

  void Start() override;

  static void Bind(TypeBuilder<CombineChildren>& b);
};

}  // namespace ish
