#include "game/player/ScreenPoint.h"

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

void ScreenPoint::Update() {
  Camera* cam = Camera::main(engine());
  PhysicsWorld* physics = engine().GetModule<PhysicsWorld>();
  if (!cam || !physics) return;
  Vec2 px = AimPixel(Screen::Width(engine()), Screen::Height(engine()));
  Ray ray = cam->ScreenPointToRay(Vec3{px.x, px.y, 0});
  RaycastHit hit;
  if (physics->Raycast(ray.origin, ray.direction, hit, PhysicsWorld::kInfinity, mask.value, line_))
    transform().LookAt(hit.point);
}

}  // namespace ish
