/*
 * Runs an endless coroutine from Awake that eases the animator's "Idle" float towards a randomly
 * picked variation, holds it for 8 seconds and picks again. EnemyRobotShooter sets its own
 * animation parameters through the same animator.
 */
#include "game/enemies/EnemyRobotMover.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/enemies/EnemyRobotShooter.h"

namespace ish {

ISH_COMPONENT(EnemyRobotMover)

void EnemyRobotMover::Bind(TypeBuilder<EnemyRobotMover>& b) {
  b.Field("animator", &EnemyRobotMover::animator)
      .Field("maxIdleAnim", &EnemyRobotMover::maxIdleAnim)
      .Method("IdleRandomAnimation", &EnemyRobotMover::IdleRandomAnimation)
      .Method("DisableThings", &EnemyRobotMover::DisableThings);
}

void EnemyRobotMover::Awake() { StartCoroutine(IdleRandomAnimation()); }

Routine EnemyRobotMover::IdleRandomAnimation() {
  for (;;) {
    for (;;) {
      Animator* a = animator.get();
      // Without an animator the coroutine ends for good; only Awake starts it here.
      if (!a) co_return;
      float idle = a->GetFloat("Idle");
      int whole = static_cast<int>(std::floor(idle));
      // Compares whole parts, so a rise from 0 to 2 stops at about 2.00, but a fall from 2 to 0
      // stops just under 1.
      if (whole == random) break;
      a->SetFloat("Idle", idle + (whole < random ? 0.01f : -0.01f));
      co_await NextFrame();
    }
    co_await WaitForSeconds(8);
    random = engine().random().Range(0, std::max(1, maxIdleAnim));
  }
}

void EnemyRobotMover::DisableThings() {
  if (auto* shooter = GetComponent<EnemyRobotShooter>(); shooter && shooter->agent) shooter->agent->SetEnabled(false);
}

}  // namespace ish
