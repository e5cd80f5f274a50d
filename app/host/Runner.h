#pragma once
// `ironshift run`: plays the game headless from its first scene for a while of game time and
// sums up what happened.
#include <map>
#include <string>
#include <vector>

namespace ish {

class Host;

struct KeyChange {
  std::string key;
  bool existed = false;  ///< false: the key was absent (read as 0)
  int before = 0;
  int after = 0;
};

struct RunReport {
  std::string startScene;
  std::string note;                  ///< how the start scene was chosen, when not build index 0
  double gameSeconds = 0;            ///< game time that passed
  double realSeconds = 0;            ///< simulated real time that passed
  unsigned long long frames = 0;
  bool stalled = false;              ///< game time stood still (time scale 0) and the run gave up
  std::vector<std::string> scenes;   ///< every scene activated, in order
  std::vector<KeyChange> changedKeys;
  size_t infoLines = 0, warningLines = 0, errorLines = 0;
  std::vector<std::string> errors;
  std::vector<std::string> failedLoads;
  bool ok() const { return failedLoads.empty(); }
};

// The scene a run starts from: build index 0 when its file exists, else the first listed scene
// that exists, else the first scene file by name. Empty when there is none; `note` says why
// another scene than build index 0 was taken.
std::string ChooseStartScene(Host& host, std::string& note);

RunReport RunHeadless(Host& host, double gameSeconds);

// The summary printed by `run`.
std::string FormatReport(const RunReport& r);

}  // namespace ish
