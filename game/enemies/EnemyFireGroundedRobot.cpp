/*
 * Keeps a ground robot's health from its entry into the enemy count to its death. OnEnable reads
 * the game mode, adds the robot to GameManager's num and takes its health as the full bar.
 * ReduceEnemyHealth then handles the hits and, at zero or below, spawns the explosion, reports the
 * death in the way the mode asks for, removes the minimap icon and destroys the object.
 */
#include "game/enemies/EnemyFireGroundedRobot.h"

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "game/enemies/EnemyRobotShooter.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelStatistics.h"
#include "game/gameplay/StoredProgress.h"
#include "game/gameplay/UIManager.h"
#include "platform/minimap/Minimap.h"
#include "platform/weapons/PoolManager.h"

namespace ish {

ISH_COMPONENT(EnemyFireGroundedRobot)

void EnemyFireGroundedRobot::Bind(TypeBuilder<EnemyFireGroundedRobot>& b) {
  b.Field("enemyHealth", &EnemyFireGroundedRobot::enemyHealth)
      .Field("healthSlider", &EnemyFireGroundedRobot::healthSlider)
      .Field("blast", &EnemyFireGroundedRobot::blast)
      .Field("dead", &EnemyFireGroundedRobot::dead)
      .Field("eRS", &EnemyFireGroundedRobot::eRS)
      .Field("camelRun", &EnemyFireGroundedRobot::camelRun)
      .Field("camelPrefab", &EnemyFireGroundedRobot::camelPrefab)
      .Method("ReduceEnemyHealth", &EnemyFireGroundedRobot::ReduceEnemyHealth)
      .Method("MyUpdate", &EnemyFireGroundedRobot::MyUpdate);
}

void EnemyFireGroundedRobot::OnEnable() {
  Prefs* prefs = Prefs::Of(engine());
  // Read at enable only, so a mode stored later is not noticed while the robot stays on; without
  // Prefs the mode is 0.
  mode = prefs ? prefs->GetInt(keys::kMode) : 0;
  if (GameManager* gm = GameManager::instance.get()) gm->num += 1;
  // ShowFill divides by this: a robot enabled with 250 health and hit for 100 shows 150 / 250 =
  // 0.6.
  totalhealth = enemyHealth;
}

void EnemyFireGroundedRobot::ShowFill() {
  // A robot placed with no health has nothing to show; the bar reads empty rather than NaN.
  if (Image* bar = healthSlider.get()) bar->fillAmount = totalhealth > 0 ? enemyHealth / totalhealth : 0.0f;
}

void EnemyFireGroundedRobot::MyUpdate() { ShowFill(); }

void EnemyFireGroundedRobot::ReduceEnemyHealth(float damage) {
  EnemyRobotShooter* shooter = eRS.get();
  if (!shooter) {
    engine().log().Error("EnemyFireGroundedRobot on {}: eRS is not set", gameObject()->Path());
    return;
  }
  if (!shooter->isTarget) return;  // a robot is hurt only once it has noticed the player
  enemyHealth -= damage;
  // Drawn before the death check, so the last hit shows on the bar too.
  ShowFill();
  if (enemyHealth > 0) return;
  Vec3 at = transform().position();
  if (GameObject* b = blast.get()) PoolManager::Spawn(engine(), b, at + Vec3{0, 8, 0}, Quat{});
  // The object lasts until the end of the frame, so later hits can still get this far; dead keeps
  // them from counting the kill or paying again.
  if (dead) return;
  if (camelRun && camelPrefab) engine().Instantiate(camelPrefab.get(), at, transform().rotation());
  GameManager* gm = Need(GameManager::instance, *this, "GameManager");
  // In the open world the kill goes to the level statistics and EnemyIterator, with no reward
  // here. In the other modes num drops by one, balancing the one added in OnEnable, and 500 is
  // paid.
  if (mode == kModeOpenWorld) {
    if (gm) {
      if (LevelStatistics* stats = gm->LevelMg.get()) stats->UpdateKillCount();
      gm->EnemyIterator();
    }
  } else {
    if (gm) gm->num -= 1;
    if (UIManager* ui = Need(UIManager::instance, *this, "UIManager")) ui->AddToReward(500, true);
  }
  if (gm && gm->minimap) gm->minimap->RemoveIcon(gameObject());
  dead = true;
  engine().Destroy(gameObject());
}

}  // namespace ish
