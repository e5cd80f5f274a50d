#pragma once
// Scrolls its object's water texture sideways.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"

namespace ish {

class WaterMover : public Component {
 public:
  float speed = 0;  ///< texture widths per second of game time; default 0
  float x = 0;      ///< current offset; y stays 0
  float y = 0;

  void Awake() override;
  void Update() override;

  static void Bind(TypeBuilder<WaterMover>& b);

 private:
  MaterialPtr Mat;  // the object's own material, so other water keeps its place
};

}  // namespace ish
