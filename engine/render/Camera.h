#pragma once
// A perspective camera looking along its object's forward (+z). Screen points are pixels with
// the origin at the bottom-left; fieldOfView is the vertical angle.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Ray.h"

namespace ish {

class Camera : public Component {
 public:
  float fieldOfView = 60;       ///< degrees, vertical; default 60
  float nearClipPlane = 0.3f;   ///< metres; default 0.3
  float farClipPlane = 1000;    ///< metres; default 1000
  float depth = 0;              ///< draw order among cameras; higher draws later
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  int cullingMask = -1;         ///< layers drawn (bit per layer); default all

  // The first enabled camera on an active object tagged "MainCamera", or null.
  static Camera* main(const Engine& e);
  // Whether `a` is the view on screen rather than `best` (null: none yet): the highest depth
  // draws last and covers the rest; at equal depth the main camera wins.
  static bool Covers(const Camera& a, const Camera* best);

  // x, y in pixels; z is the distance in front of the camera (negative: behind it).
  Vec3 WorldToScreenPoint(Vec3 world, Vec2 screenPixels) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The ray from the near plane through a pixel (x, y; z ignored).
  Ray ScreenPointToRay(Vec3 pixel, Vec2 screenPixels) const;
  Ray ScreenPointToRay(Vec3 pixel) const;

  static void Bind(TypeBuilder<Camera>& b);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace ish
