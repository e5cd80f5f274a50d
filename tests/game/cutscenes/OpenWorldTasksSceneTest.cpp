// Every open-world task of the shipped gameplay scene played to its win through the automation
// console, as a tester at a terminal would: the call, the task box, the destination with its
// guiding line, the robots, the cut-scene and the reward. The player is moved with `place`
// (standing in for walking) and robots are hurt through their damage entry point; nothing
// calls a stage method of the task.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/console/Console.h"
#include "app/host/Host.h"
#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "game/enemies/EnemyRobotShooter.h"
#include "game/gameplay/GameManager.h"

using namespace ish;

namespace {

struct TaskCase {
  int index;
  const char* cutKind;   // the component playing the task's scene
  double cutLength;      // seconds the scene takes
  bool subtitles;        // whether the scene puts up subtitles
  bool line;             // whether a guiding line leads to the destination
  bool tip;              // whether the first stage opens with a pausing tip
  int kills1, kills3;    // robots of the fight stage and of the boss stage
};

class OpenWorldTask : public ::testing::TestWithParam<TaskCase> {
 protected:
  OpenWorldTask() : host(HostOptions{}), console(host) {}

  Json Try(const std::string& line) {
    std::optional<std::string> answer = console.Execute(line);
    Json j = answer ? Json::parse(*answer, nullptr, false) : Json();
    return j.is_object() ? j : Json::object();
  }
  Json Ok(const std::string& line) {
    Json j = Try(line);
    EXPECT_TRUE(j.value("ok", false)) << line << " -> " << j.dump();
    return j;
  }
  Json Get(const std::string& path, const std::string& comp, const std::string& field) {
    return Ok("get " + path + " " + comp + " " + field)["value"];
  }
  bool Shown(const std::string& path) { return Ok("obj " + path).value("activeInHierarchy", false); }
  int Pref(const std::string& key) { return Ok("pref " + key)["value"].get<int>(); }
  void Advance(double s) { Ok("advance " + std::to_string(s)); }
  std::vector<float> At(const std::string& path) { return Ok("obj " + path)["position"].get<std::vector<float>>(); }
  void Place(const std::vector<float>& p) {
    Ok("place " + Player() + " " + std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]));
  }
  std::string Player() { return GameManager::instance->activePlayer->Path(); }
  int Stage() { return Get(task, "LevelStatistics", "CurrentCheckpoint").get<int>(); }
  std::string Kills() { return Get("/HUD/GeneralUI/KillCounter/EnemyDestroyer", "Text", "text").get<std::string>(); }

  // Walks the player with the stick towards wherever `next` points, reading the stick as the
  // player does (relative to the camera), until `arrived` or `seconds` of game time pass. A
  // player held up (a city car stopped in the way) steps aside for a moment, as anyone would.
  template <class Next, class Arrived>
  void Walk(Next next, Arrived arrived, double seconds) {
    auto at = [] { return GameManager::instance->activePlayer->transform().position(); };
    Vec3 last = at();
    double aside = 0;
    for (double t = 0; t < seconds && !arrived(); t += 0.1) {
      Vec3 d = next() - at();
      d.y = 0;
      Vec3 f = GameManager::instance->mainCamera->transform().forward();
      f.y = 0;
      if (d.SqrMagnitude() < 1e-4f || f.SqrMagnitude() < 1e-6f) break;
      d = d.Normalized();
      f = f.Normalized();
      if (aside > 0) {
        d = Cross(Vec3::Up(), d);
        aside -= 0.1;
      }
      const Vec3 r = Cross(Vec3::Up(), f);
      Ok("input axis Horizontal " + std::to_string(Dot(d, r)));
      Ok("input axis Vertical " + std::to_string(Dot(d, f)));
      Advance(0.1);
      if (Distance(at(), last) < 0.05f && aside <= 0) aside = 1.0;
      last = at();
    }
    Ok("input clear");
  }

  std::vector<GameObject*> LiveRobots() {
    std::vector<GameObject*> out;
    for (auto* s : host.engine().FindObjectsOfType<EnemyRobotShooter>())
      if (s->gameObject()->parent() == nullptr) out.push_back(s->gameObject());
    return out;
  }
  // Walks up to each robot of the stage until it notices, then destroys it with one big hit.
  void DestroyRobots(int n) {
    // The stage's markers bring their robots 1.5 s after it shows; its alert closes at 2.5 s.
    Advance(2.6);
    std::vector<GameObject*> robots = LiveRobots();
    ASSERT_EQ(static_cast<int>(robots.size()), n);
    for (GameObject* r : robots) {
      Vec3 p = r->transform().position();
      Place({p.x + 15, p.y, p.z});
      Ok("step 3");
      ASSERT_TRUE(r->GetComponent<EnemyRobotShooter>()->isTarget) << r->name;
      Ok("call " + r->Path() + " EnemyFireGroundedRobot ReduceEnemyHealth 100000");
      Ok("step 1");
    }
    EXPECT_TRUE(LiveRobots().empty());
  }
  std::string ErrorText() {
    std::string all;
    for (const auto& l : host.engine().log().Lines())
      if (l.level == LogLevel::Error) all += l.text + "\n";
    return all;
  }

  Host host;
  console::Console console;
  std::string task;
};

TEST_P(OpenWorldTask, PlaysFromTheCallToTheNextTask) {
  const TaskCase c = GetParam();
  task = "/OpenWorldLevels/Task" + std::to_string(c.index + 1);
  Ok("pref mode 2");
  Ok("pref CurrentLevel_OpenWorld " + std::to_string(c.index));
  ASSERT_TRUE(Ok("load GamePlay").value("ok", false));
  Ok("step 2");
  EXPECT_EQ(Get(task, "LevelStats", "pointsToWin"), 2147483647) << "a task is not won by points";

  // The call comes after the 15-s countdown; answering shows the task box, whose button comes
  // a moment later, and a prompt that brings the HUD back.
  Advance(15.2);
  ASSERT_TRUE(Shown("/HUD/Calling"));
  EXPECT_FALSE(Shown("/HUD/GeneralUI"));
  Ok("press /HUD/Calling/Answer");
  ASSERT_TRUE(Shown("/HUD/OpenWorldInfoPanel"));
  EXPECT_EQ(Get("/HUD/OpenWorldInfoPanel/Text", "Text", "text"), Get(task, "LevelStats", "message"));
  ASSERT_TRUE(Shown("/HUD/MessagePrompt"));
  Ok("step 1");
  EXPECT_FALSE(Try("press /HUD/OpenWorldInfoPanel/Close").value("ok", true)) << "the OK waits to be read";
  Advance(1.6);
  Ok("press /HUD/OpenWorldInfoPanel/Close");
  EXPECT_EQ(Stage(), 0);

  if (c.tip) {
    EXPECT_EQ(Ok("step 1")["timescale"], 0.0) << "the tip pauses the game";
    Ok("advance-real 10");
    EXPECT_TRUE(Shown("/HUD/MessagePrompt")) << "and stays while time stands still";
    Ok("press /HUD/MessagePrompt/OK");
    EXPECT_EQ(Ok("step 1")["timescale"], 1.0);
  }
  Advance(3);
  EXPECT_TRUE(Shown("/HUD/GeneralUI")) << "the prompt's end brings the HUD back";
  EXPECT_FALSE(Shown("/HUD/MessagePrompt"));

  // Stage 0: the destination, with the guiding line leading there.
  const std::string dest = task + "/Stage0/Destination";
  EXPECT_EQ(Get("/GuidingLine", "AutoPathDrawerTavrel", "destinationPos"), c.line ? Json(dest) : Json(nullptr));
  const bool drawn = Ok("obj /GuidingLine")["enabled"][0].get<bool>();
  EXPECT_EQ(drawn, c.line);
  if (c.line) EXPECT_GE(Get("/GuidingLine", "LineRenderer", "positions").size(), 2u) << "the line reaches round the blocks";
  // Walk there: along the line's next corner where there is a line, straight on where not.
  const std::vector<float> d = At(dest);
  const Vec3 goal{d[0], d[1], d[2]};
  auto* line = host.engine().Find("/GuidingLine")->GetComponent<LineRenderer>();
  Walk([&] { return c.line && line->positions.size() >= 2 ? line->positions[1] : goal; }, [&] { return Stage() > 0; },
       60);
  EXPECT_EQ(Stage(), 1) << "arriving counts";
  EXPECT_FALSE(Ok("obj /GuidingLine")["enabled"][0].get<bool>()) << "and the line is gone";
  EXPECT_FALSE(Shown(dest));

  // Stage 1: the robots guarding the place.
  DestroyRobots(c.kills1);
  EXPECT_EQ(Kills(), std::to_string(c.kills1));

  // Stage 2: the scene, watched to its end.
  EXPECT_EQ(Stage(), 2);
  EXPECT_EQ(Ok("obj " + task + "/CutScene")["components"][0], c.cutKind);
  EXPECT_TRUE(Shown(task + "/CutScene"));
  EXPECT_FALSE(Shown(Player())) << "the player is out of play";
  if (std::string(c.cutKind) != "CutScene") {  // the quick cut takes only the player away
    EXPECT_FALSE(Shown("/HUD/GeneralUI")) << "and the HUD with the controls";
    EXPECT_FALSE(Shown("/HUD/PlayerCanvas"));
  }
  if (c.subtitles) {
    Ok("step 2");
    EXPECT_TRUE(Shown("/HUD/CutsceneDialogue"));
    EXPECT_NE(Get("/HUD/CutsceneDialogue/Text", "Text", "text"), "");
  }
  Advance(c.cutLength + 0.05);
  EXPECT_EQ(Stage(), 3) << "the scene counts as watched";
  EXPECT_TRUE(Shown(Player()));
  EXPECT_TRUE(Shown("/HUD/GeneralUI"));
  EXPECT_FALSE(Shown("/HUD/CutsceneDialogue"));
  EXPECT_FALSE(Shown(task + "/CutScene"));

  // Stage 3: the boss; then the reward and, 5 s later, the next task.
  const int golds = Pref("totalGolds"), done = Pref("totalLevel");
  DestroyRobots(c.kills3);
  Advance(2.6);
  EXPECT_EQ(Pref("totalGolds"), golds + 500);
  EXPECT_EQ(Pref("totalLevel"), done + 1);
  EXPECT_TRUE(Shown("/GamePlayResults/Screens/TaskCompleted"));
  GameManager* before = GameManager::instance.get();
  Advance(5.5);
  EXPECT_EQ(Pref("CurrentLevel_OpenWorld"), c.index + 1);
  EXPECT_NE(GameManager::instance.get(), before) << "the gameplay scene was loaded again";
  EXPECT_EQ(ErrorText(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, OpenWorldTask,
    ::testing::Values(TaskCase{0, "CutScene2", 7, true, true, true, 2, 2},
                      TaskCase{1, "CutScene4", 10, true, true, false, 2, 2},
                      TaskCase{2, "CutScene", 0.1, false, true, false, 2, 1},
                      TaskCase{3, "CutScene5", 6, true, true, false, 2, 1},
                      TaskCase{4, "CutScene1", 18, true, true, false, 3, 1},
                      TaskCase{5, "CutScene6", 8.5, true, false, false, 2, 1}),
    [](const ::testing::TestParamInfo<TaskCase>& p) { return "Task" + std::to_string(p.param.index + 1); });

}  // namespace
