#pragma once
// Keeps the city busy around the player: a set number of cars on the lanes and people on the
// footpaths, placed out of arm's reach but within `spawnRadius`, and recycled (back to their
// pool, or destroyed when not pooled) once farther than `recycleRadius`. Cars and people that
// were switched off or handed back by something else (a wreck, say) are replaced too.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "platform/weapons/CheckedValues.h"

namespace ish {

class TrafficLane;

class TrafficManager : public Component {
 public:
  std::vector<Ref<GameObject>> carTemplates;         ///< city cars (a CityCar each), picked at random
  std::vector<Ref<GameObject>> pedestrianTemplates;  ///< people (a Pedestrian each), picked at random
  int carCount = 12;                                 ///< cars kept alive; default 12
  int pedestrianCount = 10;                          ///< people kept alive; default 10
  std::vector<Ref<TrafficLane>> lanes;               ///< where cars drive
  std::vector<Ref<TrafficLane>> footpaths;           ///< where people walk
  Ref<GameObject> player;                            ///< whom it stays near; none: the active object tagged "Player"
  PositiveFloat spawnRadius = 90.0f;                 ///< metres from the player new ones may appear; default 90
  NonNegativeFloat minSpawnDistance = 25.0f;         ///< metres from the player they never appear within; default 25
  PositiveFloat recycleRadius = 120.0f;              ///< metres beyond which they are taken away; default 120
  PositiveFloat clearance = 9.0f;                    ///< metres kept free around a new car; default 9
  PositiveFloat checkEvery = 0.5f;                   ///< seconds of game time between head counts; default 0.5
  int seed = 1;                                      ///< seeds the traffic's own draws, so it never shifts the game's

  void Start() override;
  void FixedUpdate() override;

  // Counts, recycles and tops up now.
  void Refresh();
  int LiveCars() const;
  int LivePedestrians() const;
  const std::vector<Ref<GameObject>>& cars() const { return cars_; }
  const std::vector<Ref<GameObject>>& people() const { return people_; }
  int recycled() const { return recycled_; }

  static void Bind(TypeBuilder<TrafficManager>& b);

 private:
  Vec3 Centre() const;
  void Prune(std::vector<Ref<GameObject>>& live, Vec3 centre);
  bool SpawnCar(Vec3 centre);
  bool SpawnPedestrian(Vec3 centre);
  // A point on a random stretch of one of `from`, within the spawn ring; false when none fit.
  bool PickSpot(const std::vector<Ref<TrafficLane>>& from, Vec3 centre, TrafficLane*& lane, int& next, Vec3& at);

  std::vector<Ref<GameObject>> cars_;
  std::vector<Ref<GameObject>> people_;
  Random random_;  // where and what to spawn; apart from the engine's source
  double nextCheck_ = 0;
  int recycled_ = 0;
};

}  // namespace ish
