#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"

namespace ish {

ISH_COMPONENT(Camera)

void Camera::Bind(TypeBuilder<Camera>& b) {
  b.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("cullingMask", &Camera::cullingMask);
}

namespace {
// The cameras switched on, per engine: asked for every frame, the main camera is found among
// these few instead of in a walk over every object. Never destroyed: an engine held in a static
// may end after this table would have, and its cameras still unlist themselves.
std::map<const Engine*, std::vector<Camera*>>& LiveCameras() {
  static auto& r = *new std::map<const Engine*, std::vector<Camera*>>;
  return r;
}
}  // namespace

void Camera::OnEnable() {
  auto& v = LiveCameras()[&engine()];
  if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void Camera::OnDisable() {
  auto it = LiveCameras().find(&engine());
  if (it == LiveCameras().end()) return;
  std::erase(it->second, this);
  if (it->second.empty()) LiveCameras().erase(it);
}

void Camera::OnDestroy() { OnDisable(); }

Camera* Camera::main(const Engine& e) {
  auto it = LiveCameras().find(&e);
  if (it == LiveCameras().end()) return nullptr;
  Camera* only = nullptr;
  int tagged = 0;
  for (Camera* c : it->second)
    if (c->isActiveAndEnabled() && c->gameObject()->tag == "MainCamera" && ++tagged == 1) only = c;
  if (tagged <= 1) return only;
  // Several main cameras: the first in the object tree wins, as a walk of the tree finds it.
  for (GameObject* g : e.FindGameObjectsWithTag("MainCamera"))
    for (Camera* c : g->GetComponents<Camera>())
      if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

bool Camera::Covers(const Camera& a, const Camera* best) {
  if (!best || a.depth > best->depth) return true;
  return a.depth == best->depth && a.gameObject()->tag == "MainCamera" && best->gameObject()->tag != "MainCamera";
}

namespace {
float TanHalf(float fovDeg) { return std::tan(Clamp(fovDeg, 1e-3f, 179.9f) * 0.5f * kDeg2Rad); }
}  // namespace

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 screen) const {
  const Transform& t = transform();
  Vec3 local = t.rotation().Inverse() * (world - t.position());
  float th = TanHalf(fieldOfView);
  float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
  float z = std::fabs(local.z) > 1e-6f ? local.z : 1e-6f;
  float ndcX = local.x / (z * th * aspect);
  float ndcY = local.y / (z * th);
  return {(ndcX + 1) * 0.5f * screen.x, (ndcY + 1) * 0.5f * screen.y, local.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return WorldToScreenPoint(world, Screen::Size(engine())); }

Ray Camera::ScreenPointToRay(Vec3 pixel, Vec2 screen) const {
  const Transform& t = transform();
  Ray r = ish::ScreenPointToRay(t.position(), t.rotation(), Clamp(fieldOfView, 1e-3f, 179.9f), screen, {pixel.x, pixel.y});
  // Starts on the near plane, where the picture begins.
  float along = Dot(r.direction, t.forward());
  r.origin = r.GetPoint(along > 1e-6f ? nearClipPlane / along : 0);
  return r;
}

Ray Camera::ScreenPointToRay(Vec3 pixel) const { return ScreenPointToRay(pixel, Screen::Size(engine())); }

}  // namespace ish
