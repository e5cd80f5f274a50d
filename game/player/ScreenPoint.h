#pragma once
// Turns its object (a gun, say) toward whatever lies under the middle of the screen.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/physics/CastLine.h"
#include "engine/physics/LayerMask.h"

namespace ish {

class ScreenPoint : public Component {
 public:
  Vec2 offset;    ///< pixels from the screen centre; default 0
  LayerMask mask;  ///< layers the aiming ray sees; default all

  // The aimed pixel for a screen of that size: integer halves plus the offset.
  Vec2 AimPixel(int width, int height) const;
  void Update() override;

  static void Bind(TypeBuilder<ScreenPoint>& b);

 private:
  CastLine line_{.reach = -1};  // the still shapes along the aim, as far as it last struck
};

}  // namespace ish
