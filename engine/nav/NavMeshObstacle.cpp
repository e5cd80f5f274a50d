/*
 * Keeps a box on the navigation module's obstacle list while the component is enabled; the module
 * calls WorldBounds when it bakes and when it looks for movement.
 */
#include "engine/nav/NavMeshObstacle.h"

#include "engine/core/Engine.h"
#include "engine/nav/Navigation.h"

namespace ish {

ISH_COMPONENT(NavMeshObstacle)

void NavMeshObstacle::Bind(TypeBuilder<NavMeshObstacle>& b) {
  b.Field("center", &NavMeshObstacle::center).Field("size", &NavMeshObstacle::size);
}

Bounds NavMeshObstacle::WorldBounds() const {
  const Transform& t = transform();
  // AroundOriented takes half extents, hence the 0.5.
  return Bounds::AroundOriented(t.TransformPoint(center), t.rotation(), Scale(size, t.lossyScale()) * 0.5f);
}

void NavMeshObstacle::OnEnable() {
  if (auto* nav = engine().GetModule<Navigation>()) nav->AddObstacle(*this);
}

void NavMeshObstacle::OnDisable() {
  if (auto* nav = engine().GetModule<Navigation>()) nav->RemoveObstacle(*this);
}

}  // namespace ish
