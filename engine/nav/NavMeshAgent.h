#pragma once
// Walks its object along a path on the navigation mesh, a little every frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Navigation;

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;          ///< top speed, m/s
  float acceleration = 8.0f;   ///< m/s²; braking uses the same
  float angularSpeed = 120.0f; ///< turning, degrees/s
  float stoppingDistance = 0.0f;  ///< metres short of the destination where it stops
  bool isStopped = false;      ///< holds still, keeping its path
  bool autoBraking = true;     ///< slows down to arrive instead of overshooting
  bool updateRotation = true;  ///< turns the object to face its way
  float baseOffset = 0.0f;     ///< height of the object's origin above the mesh, metres

  // Standing on the mesh: enabled, and its position was within reach of the mesh when it was
  // placed (at its first use after being enabled, or by Warp).
  bool isOnNavMesh() const;
  Vec3 destination() const { return destination_; }
  // Plans a path there, or to the reachable point nearest to it; false (and no path) when the
  // agent is off the mesh or no point near the target is on the mesh.
  bool SetDestination(Vec3 target);
  // Along the path from here to the end; 0 with no path.
  float remainingDistance() const;
  Vec3 velocity() const { return velocity_; }
  bool hasPath() const { return !corners_.empty(); }
  bool pathPending() const { return false; }
  const std::vector<Vec3>& pathCorners() const { return corners_; }
  void ResetPath();
  // Jumps to a point (snapped to the mesh); false when no mesh is near it.
  bool Warp(Vec3 position);
  void Stop() { isStopped = true; }
  void Resume() { isStopped = false; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Bind(TypeBuilder<NavMeshAgent>& b);

 private:
  Navigation* Nav() const;
  // Places the agent on the mesh at its first use; inline for the usual case, placed already.
  bool Placed() const { return (placed_ && onMesh_ && isActiveAndEnabled()) || PlaceNow(); }
  bool PlaceNow() const;
  Vec3 Feet() const;
  float RemainingFrom(Vec3 feet) const;
  // The top speed, or less where braking to arrive; `toNext` is the distance to corners_[0].
  float BrakedSpeed(Vec3 feet, float toNext) const;
  std::vector<Vec3> corners_;  // remaining corners; [0] is the next one to reach
  mutable float between_ = -1;  // the corners' distances from each to the next, summed; -1: not yet
  Vec3 destination_;
  Vec3 velocity_;
  float speedNow_ = 0;
  mutable bool placed_ = false;
  mutable int placedOn_ = -1;  // the mesh generation a failed placement was tried on
  mutable bool onMesh_ = false;
};

}  // namespace ish
