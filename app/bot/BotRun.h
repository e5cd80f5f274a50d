#pragma once
// `ironshift run --bot` and `ironshift run --replay`: the bot's run loop with its progress line,
// summary and recording, and the replay of a recording to the same end state.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/bot/Bot.h"
#include "app/bot/GameState.h"
#include "app/bot/RunRecord.h"

namespace ish {

struct HostOptions;

struct BotRunOptions {
  BotPlan plan;
  double seconds = 0;                   ///< game time limit; 0: until the plan is played
  std::filesystem::path record;         ///< --record FILE
  std::filesystem::path summary;        ///< --summary FILE
  std::FILE* progress = stdout;         ///< where the progress line goes; null: none
};

struct BotRunResult {
  RunSummary summary;
  GameState end;
  std::string error;  ///< a failure outside the game (a file that cannot be written)
};

BotRunResult RunBot(Host& host, const BotRunOptions& o);

struct ReplayResult {
  std::string error;  ///< the file is bad, or was recorded on other data
  GameState end;
  bool same = false;  ///< the end state equals the recorded one
  std::string expected;
};

// Plays a recording from a fresh game built on `base` with the recording's seed and frame length.
ReplayResult Replay(const RunRecord& rec, const HostOptions& base);

// Plays a recording's inputs in an already running game, from a fresh load of its start scene.
ReplayResult ReplayInto(Host& host, const RunRecord& rec);

}  // namespace ish
