#pragma once
// Draws the mesh of the object's MeshFilter with the renderer's materials.
#include "engine/render/Renderer.h"

namespace ish {

class MeshRenderer : public Renderer {
 public:
  bool castShadows = true;

  static void Bind(TypeBuilder<MeshRenderer>& b);
};

}  // namespace ish
