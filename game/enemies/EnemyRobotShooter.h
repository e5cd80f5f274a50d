#pragma once
// An enemy robot on foot: waits or patrols the spawn points, notices the player in its
// detection sphere, runs at them, stops in range and shoots in bursts with reload pauses.
// Thinks once a second; shots come from the shooting clips' animation events.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Rigidbody;
class NavMeshAgent;
class EnemyRobotMover;
class EnemyFireGroundedRobot;
class SphereCollider;

class EnemyRobotShooter : public Component {
 public:
  // Holder of the waypoint list.
  struct WayPoints {
    std::vector<Ref<GameObject>> wP;  ///< filled from GameManager.spawnPoints when created
    static void Fields(StructBuilder<WayPoints>& b) { b.Field("wP", &WayPoints::wP); }
  };

  Ref<Rigidbody> rgb;
  WayPoints wayPoint;
  Ref<GameObject> bulletParticle;                 ///< template of one shot
  Ref<GameObject> bulletSpawnPoint;               ///< muzzle of the single gun
  std::vector<Ref<GameObject>> bulletDoubleSpawnPoint;  ///< 0 left gun, 1 right gun
  float bulletSpeed = 40;                         ///< units per second given to each shot
  Ref<GameObject> targetOther;                    ///< fallback target; may be empty
  Ref<GameObject> playerTarget;                   ///< aim point, re-derived every frame
  bool isShoot = false;
  bool isWalker = false;                          ///< patrols the waypoints
  Ref<NavMeshAgent> agent;
  Ref<EnemyRobotMover> eRM;
  int random = 0;                                 ///< current waypoint index
  bool isTarget = false;                          ///< attacking the player
  Ref<EnemyFireGroundedRobot> eFG;
  float timer = 0;                                ///< seconds of the shoot / reload phase
  bool reloading = false;
  bool timetrack = false;                         ///< while set the phase timer stands still
  float distancevalue = 12;                       ///< units: waypoint arrival and shooting range

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void WalkingWayPoints();
  void AttackPlayer();
  void EnemyShoot();
  void EnemyShoot_Left();
  void EnemyShoot_Right();
  void DoubleGallop();
  void DisableThings();

  // The aim point for a player form: a named child for the forms whose origin is not where
  // shots should land, the form itself otherwise.
  static GameObject* AimPointOf(GameObject* form);

  static void Bind(TypeBuilder<EnemyRobotShooter>& b);

 private:
  bool once = false;
  void Fire(const Ref<GameObject>& muzzle);
  void SetBool(const char* name, bool v);
  void SetFloat(const char* name, float v);
  bool GetBool(const char* name) const;
  void SendAgent(GameObject* to);
};

}  // namespace ish
