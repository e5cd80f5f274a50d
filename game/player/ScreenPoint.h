#pragma once
// Turns its object (a gun, say) toward whatever lies under the middle of the screen.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/physics/CastLine.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Ray.h"

namespace ish {

class Camera;

class ScreenPoint : public Component {
 public:
  Vec2 offset;    ///< pixels from the screen centre; default 0
  LayerMask mask;  ///< layers the aiming ray sees; default all

  // The aimed pixel for a screen of that size: integer halves plus the offset.
  Vec2 AimPixel(int width, int height) const;
  void Update() override;

  static void Bind(TypeBuilder<ScreenPoint>& b);

 private:
  Ray AimRay(const Camera& cam, Vec2 pixel, Vec2 screen);

  CastLine line_{.reach = -1};  // the still shapes along the aim, as far as it last struck
  // The aim's ray and all it was made of (the camera's pose, view and near plane, the screen
  // and the pixel): a camera standing still, as it mostly does, makes the same ray again.
  static constexpr int kRayKey = 14;
  bool rayHeld_ = false;
  float rayKey_[kRayKey]{};
  Ray ray_;
  // The turn that looks along `lookAlong_`, as last made (the gun looks along the same line
  // while neither it nor what it aims at moves).
  bool lookHeld_ = false;
  Vec3 lookAlong_;
  Quat look_;
};

}  // namespace ish
