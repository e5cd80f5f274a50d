#pragma once
// An enemy robot's health and its health bar, and what its death leaves behind: the
// explosion, the pay-out (or the open world's kill count) and the removal of the robot.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class Image;
class EnemyRobotShooter;

class EnemyFireGroundedRobot : public Component {
 public:
  float enemyHealth = 100;      ///< current health; the scene gives the starting value
  Ref<Image> healthSlider;      ///< bar over the robot; fill = enemyHealth / totalhealth
  Ref<GameObject> blast;        ///< explosion template spawned at death, 8 units up
  bool dead = false;            ///< the death pay-out has run
  Ref<EnemyRobotShooter> eRS;   ///< must be set
  bool camelRun = false;        ///< a camel is left behind at death
  Ref<GameObject> camelPrefab;

  void OnEnable() override;
  void ReduceEnemyHealth(float damage);
  void MyUpdate();

  static void Bind(TypeBuilder<EnemyFireGroundedRobot>& b);

 private:
  float totalhealth = 100;
  int mode = 0;
  void ShowFill();
};

}  // namespace ish
