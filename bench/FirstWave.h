#pragma once
// The shipped gameplay scene with classic level 1's first wave alive and fighting: the player
// stands beside the wave's first robot, near enough to be noticed, and the others join in as
// the fight comes their way. Shared by the headless frame and the drawn frame benchmarks.
#include <string>
#include <vector>

#include "app/console/Console.h"
#include "app/host/Host.h"
#include "engine/core/Engine.h"
#include "game/enemies/EnemyFireGroundedRobot.h"
#include "game/enemies/EnemyRobotShooter.h"
#include "game/gameplay/GameManager.h"

namespace ish::bench {

struct FirstWave {
  Host host{HostOptions{.saveDir = {}, .assets = {}}};
  console::Console console{host};
  int robots = 0;
  int noticing = 0;
  std::vector<Ref<EnemyRobotShooter>> wave;

  FirstWave() {
    for (const char* line : {"pref mode 0", "pref CurrentLevel 0", "load GamePlay", "step 2",
                             "call /GameManager GameManager HideInfoPanel", "advance 2.5"})
      console.Execute(line);
    Engine& e = host.engine();
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->activePlayer) return;
    std::vector<EnemyRobotShooter*> live;
    for (auto* s : e.FindObjectsOfType<EnemyRobotShooter>())
      if (!s->gameObject()->parent()) live.push_back(s);
    robots = int(live.size());
    for (auto* s : live) wave.emplace_back(s);
    if (live.empty()) return;
    Vec3 at = live.front()->transform().position() + Vec3{15, 0, 0};
    console.Execute("place " + gm->activePlayer->Path() + " " + std::to_string(at.x) + " " + std::to_string(at.y) +
                    " " + std::to_string(at.z));
    console.Execute("advance 3");
    for (auto* s : live) noticing += s->isTarget;
  }

  bool fighting() const { return robots > 0 && noticing > 0; }
  // Robots of the wave still after the player, and still standing.
  int Fighting() const {
    int n = 0;
    for (auto& r : wave)
      if (EnemyRobotShooter* s = r.get()) n += s->isTarget;
    return n;
  }
  int Alive() const {
    int n = 0;
    for (auto& r : wave)
      if (EnemyRobotShooter* s = r.get())
        if (EnemyFireGroundedRobot* h = s->eFG.get()) n += h->enemyHealth > 0;
    return n;
  }
  // The fight must not end while it is measured.
  void KeepPlayerAlive() const {
    if (GameManager* gm = GameManager::instance.get()) gm->playerHealth = 100;
  }
};

}  // namespace ish::bench
