/*
 * Checks how a start scene is chosen and what RunHeadless reports after playing a host for a span
 * of game time: scenes, changed keys, failed loads and error lines. Some tests play the shared
 * fixtures, others write a small data folder through TempData. That folder is declared before its
 * Host, so it is deleted only after the host is gone.
 */
#include <unistd.h>

#include "app/host/Runner.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/host/Host.h"
#include "tests/app/support/Options.h"
#include "engine/prefs/Prefs.h"

using namespace ish;

namespace {
namespace fs = std::filesystem;

using test::Assets;

// A data folder of its own, written by the test.
struct TempData {
  // The process id keeps test processes running side by side out of each other's folder, and
  // remove_all clears what an earlier run with the same id left. The scenes folder must exist
  // before Write, as an ofstream creates no directories.
  explicit TempData(const std::string& name) : root(fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
  }
  ~TempData() { fs::remove_all(root); }
  // The stream is a temporary, so the file is flushed and closed when the statement ends, before a
  // Host is built on the folder.
  void Write(const std::string& rel, const std::string& text) const { std::ofstream(root / rel) << text; }
  fs::path root;
};

const char* kLostScene = R"({"scene": "Lost", "objects": [
  {"name": "S", "components": [{"type": "Gadget", "fields": {"startScene": "Nowhere"}}]}]})";
}  // namespace

TEST(Run, StartsFromTheFirstListedSceneThatExistsAndSaysSo) {
  Host host(Assets(ISH_APP_FIXTURES));
  std::string note;
  EXPECT_EQ(ChooseStartScene(host, note), "Runner");
  EXPECT_NE(note.find("build index 0 (\"Startup\") has no scene file"), std::string::npos) << note;

  TempData empty("ish_run_empty");
  Host none(Assets(empty.root));
  note.clear();
  EXPECT_EQ(ChooseStartScene(none, note), "");
  RunReport r = RunHeadless(none, 1);
  EXPECT_FALSE(r.ok());
}

TEST(Run, PlaysForTheGameTimeAndSumsUpScenesKeysAndLog) {
  Host host(Assets(ISH_APP_FIXTURES));
  host.prefs().SetInt("mode", 2);
  RunReport r = RunHeadless(host, 2);
  ASSERT_TRUE(r.ok()) << FormatReport(r);
  EXPECT_EQ(r.startScene, "Runner");
  EXPECT_EQ(r.scenes, std::vector<std::string>{"Runner"});
  EXPECT_NEAR(r.gameSeconds, 2, 1.0 / 60);
  // Two seconds of game time at 60 frames a second make 120 frames.
  EXPECT_EQ(r.frames, 120u);
  ASSERT_EQ(r.changedKeys.size(), 1u) << "mode was set before the run";
  EXPECT_EQ(r.changedKeys[0].key, "runs");
  EXPECT_FALSE(r.changedKeys[0].existed);
  EXPECT_EQ(r.changedKeys[0].after, 1);
  EXPECT_EQ(r.errorLines, 0u);

  std::string text = FormatReport(r);
  for (const char* part : {"scenes loaded: Runner", "runs: (absent) -> 1", "log lines: ", "note: build index 0"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

TEST(Run, ASceneThatFailsToLoadLaterFailsTheRun) {
  TempData d("ish_run_lost");
  d.Write("scenes/build.json", R"(["Lost"])");
  d.Write("scenes/Lost.json", kLostScene);
  Host host(Assets(d.root));
  RunReport r = RunHeadless(host, 1);
  EXPECT_FALSE(r.ok());
  // Lost itself loads; the one failure is Nowhere, the scene its Gadget asks for, which has no
  // file.
  ASSERT_EQ(r.failedLoads.size(), 1u);
  EXPECT_NE(r.failedLoads[0].find("Nowhere"), std::string::npos);
  EXPECT_GE(r.errorLines, 1u);
  EXPECT_NE(FormatReport(r).find("scene load failed: "), std::string::npos);
}

TEST(Run, AGameFrozenAtTimeScaleZeroEndsTheRunInsteadOfSpinning) {
  TempData d("ish_run_frozen");
  d.Write("scenes/build.json", R"(["Frozen"])");
  d.Write("scenes/Frozen.json", R"({"scene": "Frozen", "objects": [{"name": "G", "components": [{"type": "Gadget"}]}]})");
  Host host(Assets(d.root));
  // Game time stands still at scale 0, so the one second asked for is never reached. The run has
  // to end through the stall check, with gameSeconds at 0 and at least 10 in realSeconds.
  host.engine().time().timeScale = 0;
  RunReport r = RunHeadless(host, 1);
  EXPECT_TRUE(r.stalled);
  EXPECT_TRUE(r.ok()) << "a paused game is not a failed load";
  EXPECT_EQ(r.gameSeconds, 0);
  EXPECT_GE(r.realSeconds, 10);
}
