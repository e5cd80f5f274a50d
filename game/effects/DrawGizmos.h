#pragma once
// Marks a spot for level designers in an editor view; the running game draws nothing of it.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class DrawGizmos : public Component {
 public:
  Color color{0, 1, 0, 1};  ///< default green
  float size = 1;           ///< sphere radius in metres; default 1

  static void Bind(TypeBuilder<DrawGizmos>& b);
};

}  // namespace ish
