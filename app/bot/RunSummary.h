#pragma once
// What a bot run did: each level played with its result, time, kills, coins and how it ended,
// the paths of the player and the enemies, and the log's errors. Printed at the end and
// written as JSON for `ironshift map`.
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace ish {

struct TrackPoint {
  double t = 0;  ///< game seconds since the level began
  float x = 0, z = 0;
};

struct RunMark {
  std::string what;  ///< "kill" or "death"
  std::string kind;  ///< the enemy kind, or what ended the player
  double t = 0;
  float x = 0, z = 0;
};

struct LevelRun {
  std::string mode;    ///< "classic", "tank", ...
  int level = 0;       ///< 1-based, as the menus number them
  int attempt = 1;
  std::string result;  ///< "won", "lost", "locked", "unfinished"
  std::string why;     ///< how a loss or a stop came about
  double seconds = 0;  ///< game time from the level's start to its result
  std::map<std::string, int> kills;
  int coins = 0;       ///< coins the level paid
  std::vector<TrackPoint> path;                          ///< the player's form
  std::map<std::string, std::vector<TrackPoint>> enemies;  ///< by enemy id
  std::vector<RunMark> marks;
};

struct RunSummary {
  std::string scene = "GamePlay";
  double gameSeconds = 0, realSeconds = 0;
  unsigned long long frames = 0;
  std::vector<LevelRun> levels;
  std::vector<std::string> errors;  ///< error lines of the log
  std::string stopped;              ///< why the run ended before its plan, if it did

  int Won() const;
  int Lost() const;
  bool AllWon() const;  ///< every planned level won, nothing stopped the run
  nlohmann::json ToJson() const;
  static std::string FromJson(const nlohmann::json& j, RunSummary& out);
  std::string Format() const;
};

}  // namespace ish
