#include "engine/physics/Ray.h"

namespace ish {

Ray ScreenPointToRay(Vec3 camPos, Quat camRot, float fovDegrees, Vec2 screen, Vec2 pixel) {
  float w = screen.x > 0 ? screen.x : 1, h = screen.y > 0 ? screen.y : 1;
  // Pixel centres run from 0 to size; the view's middle is at size / 2 whatever the parity.
  float nx = pixel.x / w * 2 - 1, ny = pixel.y / h * 2 - 1;
  float tanHalf = std::tan(fovDegrees * kDeg2Rad * 0.5f);
  Vec3 local{nx * tanHalf * (w / h), ny * tanHalf, 1};
  return Ray(camPos, camRot * local);
}

}  // namespace ish
