/*
 * Casts a ray from the main camera through the aimed pixel and turns the object toward the point
 * it hits. Update runs the chain from pixel to ray to hit to rotation, and keeps the last ray and
 * the last rotation so that unchanged inputs skip the work of making them.
 */
#include "game/player/ScreenPoint.h"

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace ish {

ISH_COMPONENT(ScreenPoint)

void ScreenPoint::Bind(TypeBuilder<ScreenPoint>& b) { b.Field("offset", &ScreenPoint::offset).Field("mask", &ScreenPoint::mask); }

Vec2 ScreenPoint::AimPixel(int width, int height) const {
  return {offset.x + static_cast<float>(width / 2), offset.y + static_cast<float>(height / 2)};
}

// Compared by their bits: a NaN or a zero's sign makes another ray as well.
Ray ScreenPoint::AimRay(const Camera& cam, Vec2 pixel, Vec2 screen) {
  Vec3 at;
  Quat turn;
  cam.transform().GetPositionAndRotation(at, turn);
  // Whatever ScreenPointToRay depends on must be in this key, or a stale ray is returned. The last
  // entry is a constant 0 that fills the array to kRayKey.
  const float key[kRayKey] = {at.x,   at.y,   at.z,   turn.x,   turn.y,   turn.z,  turn.w,
                              cam.fieldOfView, cam.nearClipPlane, screen.x, screen.y, pixel.x, pixel.y, 0};
  if (!rayHeld_ || std::memcmp(key, rayKey_, sizeof key) != 0) {
    ray_ = cam.ScreenPointToRay(Vec3{pixel.x, pixel.y, 0}, screen);
    std::memcpy(rayKey_, key, sizeof key);
    rayHeld_ = true;
  }
  return ray_;
}

void ScreenPoint::Update() {
  Camera* cam = Camera::main(engine());
  PhysicsWorld* physics = engine().GetModule<PhysicsWorld>();
  if (!cam || !physics) return;
  const int w = Screen::Width(engine()), h = Screen::Height(engine());
  Ray ray = AimRay(*cam, AimPixel(w, h), Vec2{static_cast<float>(w), static_cast<float>(h)});
  RaycastHit hit;
  // On a miss the object keeps its present rotation.
  if (!physics->Raycast(ray.origin, ray.direction, hit, PhysicsWorld::kInfinity, mask.value, line_)) return;
  // LookAt's own steps, the turn made again only for another line.
  const Vec3 along = hit.point - transform().position();
  // Rejects a hit closer than about 1e-6 units, which gives no direction to look along; written as
  // a negation so that NaN is rejected too.
  if (!(along.SqrMagnitude() > 1e-12f)) return;
  if (!lookHeld_ || std::memcmp(&along, &lookAlong_, sizeof along) != 0) {
    look_ = Quat::LookRotation(along, Vec3::Up());
    lookAlong_ = along;
    lookHeld_ = true;
  }
  transform().SetRotation(look_);
}

}  // namespace ish
