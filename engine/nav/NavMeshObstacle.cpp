#include "engine/nav/NavMeshObstacle.h"

namespace ish {
ISH_COMPONENT(NavMeshObstacle)
void NavMeshObstacle::Bind(TypeBuilder<NavMeshObstacle>& b) {
  b.Field("center", &NavMeshObstacle::center).Field("size", &NavMeshObstacle::size);
}
void NavMeshObstacle::OnEnable() {}
void NavMeshObstacle::OnDisable() {}
}  // namespace ish
