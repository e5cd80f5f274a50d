#pragma once
// A recorded run: how it started (seed, frame length, the data it ran on) and every input
// change with its frame. Stored as JSON lines: a header line, then one line per change.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/bot/InputOp.h"

namespace ish {

struct RunRecord {
  uint64_t seed = 1;
  float frameDt = 1.0f / 60.0f;
  std::string dataHash;              ///< DataHash() of the data folder it was recorded on
  std::string startScene;
  uint64_t frames = 0;               ///< frames the recorded run lasted
  std::map<std::string, int> prefs;  ///< the stored settings it started from
  std::string endDigest;             ///< GameState digest it ended in
  std::vector<InputOp> ops;

  // Empty on success; else the file and line at fault.
  std::string Save(const std::filesystem::path& file) const;
  static std::string Load(const std::filesystem::path& file, RunRecord& out);
};

// A digest of every file under the data folder (names and contents), so a replay can tell it
// runs on the data it was recorded on.
std::string DataHash(const std::filesystem::path& root);

}  // namespace ish
