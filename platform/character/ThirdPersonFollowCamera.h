#pragma once
// The follow camera of a form: keeps behind and above the followed object, turns with the touch
// pad (or a mouse drag on the pad area), moves smoothly, and pulls in toward the form when a
// wall stands between them so the view is never inside a building.
//
// It follows `target` when that is active, else the first active object of `targets` (one
// camera serves the car, the truck and the trains). On a new target it jumps behind it.
// `offset` is where it rests in the target's frame (`targetOffsets` gives one per entry of
// `targets`: a train is longer than a car); `followRate` swings it back behind the target's
// heading (vehicles), 0 leaves the heading to the pad (the robot).
#include <cmath>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Casts.h"

namespace ish {

class ThirdPersonFollowCamera : public Component {
 public:
  Ref<GameObject> target;               ///< followed object; none: the first active of `targets`
  std::vector<Ref<GameObject>> targets; ///< candidates, in order
  Vec3 offset{0, 3, -6};                ///< metres, in the target's frame (heading only)
  std::vector<Vec3> targetOffsets;      ///< per entry of `targets`; missing ones use `offset`
  float lookHeight = 1.5f;              ///< metres above the target's origin looked at
  float lookSpeed = 0.25f;              ///< degrees per pixel of pad drag
  float followRate = 0.0f;              ///< per second: how fast it swings behind the heading
  float smoothTime = 0.12f;             ///< seconds to close most of the gap to where it should be
  float collisionRadius = 0.3f;         ///< metres: the view's sphere kept out of walls
  float minPitch = -30.0f, maxPitch = 60.0f;  ///< degrees the pad tilts the view, from the offset's

  GameObject* Followed() const;
  float yaw() const { return yaw_; }

  void OnEnable() override;
  void LateUpdate() override;

  static void Bind(TypeBuilder<ThirdPersonFollowCamera>& b);

 private:
  void Snap(GameObject& t);
  Vec3 Desired(GameObject& t) const;
  Vec3 OffsetFor(const GameObject& t) const;
  Vec3 KeepOutOfWalls(GameObject& t, Vec3 pivot, Vec3 wanted) const;

  Ref<GameObject> last_;
  mutable CastLine wallLine_{.reach = 0};  // the still shapes between the followed and the camera
  // The turn of the view for `turnPitch_` and `turnYaw_` (made again only when either changed;
  // not numbers at first, so the first view makes it).
  mutable float turnPitch_ = NAN, turnYaw_ = NAN;
  mutable Quat turn_;
  float yaw_ = 0, pitch_ = 0;
  Vec3 smoothed_;
};

// Heading of a rotation about the vertical, in degrees (0 faces +z).
float HeadingOf(Quat q);

}  // namespace ish
