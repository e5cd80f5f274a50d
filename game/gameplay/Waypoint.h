#pragma once
// A way point: its mesh is only an editing aid and is hidden on the first frame.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Waypoint : public Component {
 public:
  void Start() override;
  static void Bind(TypeBuilder<Waypoint>& b);
};

}  // namespace ish
