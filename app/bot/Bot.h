#pragma once
// A player that never tires. It sees what a person sees (the screen's panels and buttons, the
// enemies on the minimap, the guiding line) and acts only through the player's input and
// button presses, so what it wins a person can win.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/bot/InputOp.h"
#include "app/bot/RunSummary.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace ish {

class Host;
class GameObject;
class Button;

enum class BotFamily { Classic = 0, Tank = 1, OpenWorld = 2, Advanced = 3, Free = 4, Air = 5 };

const char* FamilyName(BotFamily f);
// "0".."5" or a name: classic, tank, open, advanced, free, air. False for anything else.
bool ParseFamily(const std::string& s, BotFamily& out);

struct BotPlan {
  BotFamily family = BotFamily::Classic;
  int first = 1, last = 1;  ///< 1-based levels (tasks in the open world)
  int tier = 0;             ///< advanced tier
  int card = 0;             ///< air card
  int triesPerLevel = 3;    ///< a level lost this often ends the run
  uint64_t seed = 1;        ///< the bot's own choices (unsticking), apart from the game's
};

class Bot {
 public:
  using Emit = std::function<void(const InputOp&)>;
  Bot(Host& host, BotPlan plan, Emit emit);

  void Think();       // before a frame: decide and act
  void AfterFrame();  // after it: see what happened
  bool done() const { return done_; }
  RunSummary& summary() { return summary_; }
  // One line: mode, level, time, points, health, kills.
  std::string ProgressLine() const;
  // Ends the level under way as unfinished (the run's time ran out).
  void Stop(const std::string& why);
  // The buttons a player could press now.
  std::string OnScreen() const;

 private:
  struct Enemy {
    Ref<GameObject> ref;
    std::string id, kind;
    Vec3 last;
  };

  void OnSceneChanged(const std::string& name);
  void Menus(const std::string& scene);
  void Play();
  void PlayResult();
  void Fight(GameObject& player);
  // `route`: along the walkable map (to places); enemies are gone for straight.
  void Steer(GameObject& player, Vec3 toward, float throttle, bool route = false);
  Vec3 Waypoint(Vec3 at, Vec3 goal);
  // `distance` to the nearest enemy, `robot` to the nearest enemy robot.
  void Attack(float distance, float robot);
  GameObject* Guide(GameObject& player) const;
  GameObject* Pickup(GameObject& player) const;
  void TrackEnemies(GameObject* player);
  void NewRun();
  void BeginLevel();
  void EndLevel(const std::string& result, const std::string& why);
  bool PressWhenReady(GameObject* g, double delay = 0.35);
  void Axis(const std::string& name, float v);
  void Hold(const std::string& name, bool down);
  void ReleaseAll();
  double Now() const;
  double GameNow() const;
  float Health() const;
  int Points() const;
  int Kills() const;
  uint32_t Rand();

  Host& host_;
  BotPlan plan_;
  Emit emit_;
  RunSummary summary_;
  bool done_ = false;

  std::string scene_;
  size_t scenesSeen_ = 0;
  std::vector<std::string> menuPath_;
  size_t menuStep_ = 0;
  double nextPressAt_ = 0, stuckSince_ = 0;

  int level_ = 1, attempt_ = 1;
  bool inLevel_ = false, resultSeen_ = false, pressedOn_ = false;
  double levelStart_ = 0, resultAt_ = 0, lastSample_ = -1;
  int coinsAtStart_ = 0;
  double emptyBarAt_ = -1;  ///< when the health bar was last seen empty in this level
  LevelRun run_;
  std::vector<Enemy> enemies_;
  int enemySerial_ = 0;

  std::map<std::string, float> axes_;
  std::map<std::string, bool> buttons_;
  double nextAttackAt_ = 0, lastMoveCheck_ = 0, unstickUntil_ = 0, jumpUntil_ = 0;
  int stuckTimes_ = 0;  ///< checks in a row that found the form stuck
  Vec3 lastPos_;
  float unstickSide_ = 1;
  uint64_t rng_ = 0;
  std::vector<Ref<GameObject>> destinations_, pickups_;
  std::vector<Vec3> path_;
  Vec3 pathGoal_, pathFrom_;
  double nextPathAt_ = 0;
};

}  // namespace ish
