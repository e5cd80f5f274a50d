#pragma once
// The shipped gameplay scene driven through the automation console, as a tester at a terminal
// would: stored keys, `load`, `place`, `call`, `get`, `advance`.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/console/Console.h"
#include "app/host/Host.h"
#include "engine/core/Engine.h"
#include "game/enemies/EnemyFireGroundedRobot.h"
#include "game/enemies/EnemyRobotShooter.h"
#include "game/gameplay/GameManager.h"

namespace ish::test {

class ShippedScene : public ::testing::Test {
 protected:
  ShippedScene() : host(HostOptions{.saveDir = {}, .assets = {}}), console(host) {}

  Json Ok(const std::string& line) {
    std::optional<std::string> answer = console.Execute(line);
    Json j = answer ? Json::parse(*answer, nullptr, false) : Json();
    EXPECT_TRUE(j.is_object() && j.value("ok", false)) << line << " -> " << (answer ? *answer : "(none)");
    return j.is_object() ? j : Json::object();
  }
  Json Get(const std::string& path, const std::string& comp, const std::string& field) {
    return Ok("get " + path + " " + comp + " " + field)["value"];
  }
  void Advance(double s) { Ok("advance " + std::to_string(s)); }
  // Whether the object a field of the results screen names is on screen now.
  bool ResultShown(const std::string& field) {
    Json path = Get("/GamePlayResults", "UIManager", field);
    return path.is_string() && Ok("obj " + path.get<std::string>()).value("activeInHierarchy", false);
  }

  // Stores the mode and level as the level choice does and loads the gameplay scene.
  void Play(int mode, int level) {
    Ok("pref mode " + std::to_string(mode));
    for (const char* k : {"CurrentLevel", "CurrentLevel_tankMode", "CurrentLevel_Advanced", "CurrentLevel_OpenWorld"})
      Ok(std::string("pref ") + k + " " + std::to_string(level));
    Ok("load GamePlay");
    Ok("step 2");
  }
  Engine& engine() { return host.engine(); }
  GameManager& gm() { return *GameManager::instance.get(); }
  GameObject* player() { return gm().activePlayer.get(); }

  // Live enemy robots (copies in the world, not the kinds kept in /EnemyKinds).
  std::vector<GameObject*> LiveRobots() {
    std::vector<GameObject*> out;
    for (auto* s : engine().FindObjectsOfType<EnemyRobotShooter>())
      if (s->gameObject()->parent() == nullptr) out.push_back(s->gameObject());
    return out;
  }
  // Puts the player `distance` units from a robot (along the world x axis), as `place` does.
  void StandNear(GameObject* robot, float distance) {
    Vec3 at = robot->transform().position() + Vec3{distance, 0, 0};
    Ok("place " + player()->Path() + " " + std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.z));
  }
  int Errors() {
    int n = 0;
    for (const auto& l : engine().log().Lines()) n += l.level == LogLevel::Error ? 1 : 0;
    return n;
  }
  std::string ErrorText() {
    std::string all;
    for (const auto& l : engine().log().Lines())
      if (l.level == LogLevel::Error) all += l.text + "\n";
    return all;
  }

  Host host;
  console::Console console;
};

}  // namespace ish::test
