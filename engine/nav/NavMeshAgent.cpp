#include "engine/nav/NavMeshAgent.h"

namespace ish {
ISH_COMPONENT(NavMeshAgent)
void NavMeshAgent::Bind(TypeBuilder<NavMeshAgent>& b) {
  b.Field("speed", &NavMeshAgent::speed);
}
bool NavMeshAgent::isOnNavMesh() const { return onMesh_; }
bool NavMeshAgent::SetDestination(Vec3 t) { destination_ = t; return false; }
float NavMeshAgent::remainingDistance() const { return 0; }
void NavMeshAgent::ResetPath() { corners_.clear(); }
bool NavMeshAgent::Warp(Vec3) { return false; }
void NavMeshAgent::OnEnable() {}
void NavMeshAgent::OnDisable() {}
void NavMeshAgent::Update() {}
void NavMeshAgent::Snap() {}
}  // namespace ish
