#pragma once
// Someone walking the pavements: with a navigation agent it walks from point to point of a
// footpath (a TrafficLane), and when a car, the robot or an enemy comes within
// `scatterRadius` it runs away from it for `scatterTime` seconds before walking on.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "platform/weapons/CheckedValues.h"

namespace ish {

class NavMeshAgent;
class TrafficLane;

class Pedestrian : public Component {
 public:
  Ref<TrafficLane> footpath;             ///< the points it walks between; none: it stands
  int waypoint = 0;                      ///< the footpath point it walks to
  PositiveFloat walkSpeed = 1.4f;        ///< m/s; default 1.4
  PositiveFloat runSpeed = 5.0f;         ///< m/s while scattering; default 5
  PositiveFloat scatterRadius = 7.0f;    ///< metres a threat must come within; default 7
  PositiveFloat scatterTime = 3.0f;      ///< seconds it keeps running; default 3
  PositiveFloat fleeDistance = 12.0f;    ///< metres it runs to, away from the threat; default 12
  std::vector<std::string> scatterTags{"Car", "Player", "Enemy"};  ///< what it runs from

  void Begin(TrafficLane* path, int next);
  bool scattering() const { return scattering_; }
  // What it runs from now (null when walking).
  GameObject* threat() const { return threat_.get(); }

  void OnEnable() override;
  void FixedUpdate() override;

  static void Bind(TypeBuilder<Pedestrian>& b);

 private:
  GameObject* NearestThreat() const;
  NavMeshAgent* Agent();
  void WalkOn(NavMeshAgent& agent);

  Ref<GameObject> threat_;
  Ref<NavMeshAgent> agent_;
  bool scattering_ = false;
  double calmAt_ = 0;     // game time the scare is over
  double thinkAt_ = 0;    // next look around
};

}  // namespace ish
