// Recorded runs play back to the same end state, and refuse to pretend they can on other data.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/bot/BotRun.h"
#include "app/host/Host.h"

using namespace ish;
namespace fs = std::filesystem;

namespace {

// The process id in the folder name keeps test processes that run at the same time off each
// other's files. The folder is made on demand, so a caller can write to the path at once.
fs::path Temp(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("ish-bot-" + std::to_string(::getpid()));
  fs::create_directories(d);
  return d / name;
}

// Plays classic levels on a host of its own and writes the inputs to `record`. The fixed default
// seed gives each run the same start.
BotRunResult Play(double seconds, const fs::path& record, uint64_t seed = 3) {
  HostOptions o;
  o.seed = seed;
  Host host(o);
  BotRunOptions bo;
  bo.plan.family = BotFamily::Classic;
  bo.seconds = seconds;
  bo.record = record;
  bo.progress = nullptr;
  return RunBot(host, bo);
}

TEST(Replay, ABotRunPlaysBackToTheSameStateBitForBit) {
  const fs::path rec = Temp("level1.rec");
  BotRunResult run = Play(40, rec);
  ASSERT_EQ(run.error, "");
  ASSERT_FALSE(run.summary.levels.empty()) << "the bot reached a level through the menus";
  EXPECT_EQ(run.summary.levels[0].mode, "classic");
  RunRecord r;
  ASSERT_EQ(RunRecord::Load(rec, r), "");
  EXPECT_GT(r.ops.size(), 5u) << "menu presses and steering were recorded";
  EXPECT_EQ(r.endDigest, run.end.digest);

  // The replay is handed default options, not the seed Play used: a recording carries its seed in
  // its header.
  ReplayResult again = Replay(r, HostOptions{});
  ASSERT_EQ(again.error, "");
  EXPECT_TRUE(again.same);
  EXPECT_EQ(again.end.posesDigest, run.end.posesDigest);
  EXPECT_EQ(again.end.prefs, run.end.prefs);

  // Without the press that closes the objective box the level never begins: another end.
  RunRecord missing = r;
  // Found by the end of its name, so the parents of the panel may change. The assertion below must
  // come before the erase, since erasing end() is undefined.
  auto close = std::find_if(missing.ops.begin(), missing.ops.end(),
                            [](const InputOp& op) { return op.name.ends_with("LevelInfoPanel/Close"); });
  ASSERT_NE(close, missing.ops.end());
  missing.ops.erase(close);
  EXPECT_FALSE(Replay(missing, HostOptions{}).same);
}

TEST(Replay, ARecordingOfOtherDataOrABrokenFileIsRefusedWithTheReason) {
  const fs::path rec = Temp("short.rec");
  ASSERT_EQ(Play(3, rec).error, "");
  RunRecord r;
  ASSERT_EQ(RunRecord::Load(rec, r), "");
  // Changed only in memory after a good load, so the refusal must come from Replay and not from
  // Load.
  r.dataHash = "0123456789abcdef";
  ReplayResult other = Replay(r, HostOptions{});
  EXPECT_NE(other.error.find("recorded on other data"), std::string::npos) << other.error;
  EXPECT_FALSE(other.same);

  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"", "empty file"},
      {"{\"format\":\"something else\"}\n", "not an ironshift replay"},
      {"{\"format\":\"ironshift-replay-1\",\"seed\":1}\n", "the header needs"},
      {"{\"format\":\"ironshift-replay-1\",\"seed\":1,\"frameDt\":0.016,\"data\":\"x\",\"start\":\"Startup\",\"frames\":9}\n"
       "{\"frame\":2,\"op\":\"axis\",\"name\":\"Vertical\",\"value\":7}\n",
       ":2: \"value\" must be from -1 to 1"},
      {"{\"format\":\"ironshift-replay-1\",\"seed\":1,\"frameDt\":0.016,\"data\":\"x\",\"start\":\"Startup\",\"frames\":9}\n"
       "{\"frame\":5,\"op\":\"clear\"}\n{\"frame\":4,\"op\":\"clear\"}\n",
       ":3: frames must not go back"},
      {"{\"format\":\"ironshift-replay-1\",\"seed\":1,\"frameDt\":0.016,\"data\":\"x\",\"start\":\"Startup\",\"frames\":9}\n"
       "{\"frame\":1,\"op\":\"explode\",\"name\":\"x\"}\n",
       "unknown op \"explode\""},
  };
  for (const Case& c : cases) {
    const fs::path bad = Temp("bad.rec");
    // The unnamed stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(bad, std::ios::trunc) << c.text;
    RunRecord out;
    std::string err = RunRecord::Load(bad, out);
    EXPECT_NE(err.find(c.says), std::string::npos) << c.text << " gave: " << err;
    EXPECT_NE(err.find(bad.string()), std::string::npos) << "the file is named: " << err;
  }
}

}  // namespace
