#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/prefs/Prefs.h"

using namespace ish;
namespace fs = std::filesystem;

namespace {
class PrefsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ish_prefs_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
  fs::path dir;
};
}  // namespace

TEST_F(PrefsFiles, AbsentKeysReadZeroAndWritesAreVisibleAtOnce) {
  Prefs p(dir);
  EXPECT_EQ(p.GetInt("totalGolds"), 0);
  EXPECT_FALSE(p.HasKey("totalGolds"));
  p.SetInt("totalGolds", 500);
  EXPECT_EQ(p.GetInt("totalGolds"), 500);
  EXPECT_FALSE(fs::exists(dir / "prefs.json")) << "written at the end of the frame, not at once";
  EXPECT_TRUE(p.Flush());
  Prefs again(dir);
  EXPECT_EQ(again.GetInt("totalGolds"), 500);
}

TEST_F(PrefsFiles, TheEngineFlushesAtTheEndOfEachFrame) {
  Engine engine{EngineConfig{.echoLog = false}};
  Prefs& p = engine.AddModule<Prefs>(dir, &engine.log());
  p.SetInt("mode", 3);
  engine.Frame();
  EXPECT_FALSE(p.dirty());
  EXPECT_EQ(Prefs(dir).GetInt("mode"), 3);
}

TEST_F(PrefsFiles, AWriteSurvivesAKilledProcess) {
  // The child writes, ends its frame, then dies without any clean-up.
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Engine engine{EngineConfig{.echoLog = false}};
    Prefs& p = engine.AddModule<Prefs>(dir, &engine.log());
    for (int i = 1; i <= 50; ++i) {
      p.SetInt("totalGolds", i * 100);
      engine.Frame();
    }
    ::kill(::getpid(), SIGKILL);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  Prefs after(dir);
  EXPECT_EQ(after.GetInt("totalGolds"), 5000);
  EXPECT_EQ(after.loadReport(), "");
}

TEST_F(PrefsFiles, ADamagedFileIsReportedAndThePreviousCopyUsed) {
  {
    Prefs p(dir);
    p.SetInt("totalGolds", 100);
    p.Flush();
    p.SetInt("totalGolds", 200);
    p.Flush();  // the copy before this write holds 100
  }
  Write(dir / "prefs.json", "{\"totalGolds\": 2");  // torn write
  Prefs p(dir);
  EXPECT_EQ(p.GetInt("totalGolds"), 100);
  EXPECT_NE(p.loadReport().find("damaged"), std::string::npos) << p.loadReport();
  EXPECT_NE(p.loadReport().find("previous copy"), std::string::npos) << p.loadReport();
  p.Flush();
  EXPECT_EQ(Prefs(dir).GetInt("totalGolds"), 100) << "a sound file is written back";
}

TEST_F(PrefsFiles, TheGoodCopySurvivesARecoveryAndASecondDamage) {
  {
    Prefs p(dir);
    p.SetInt("totalGolds", 100);
    p.Flush();
    p.SetInt("totalGolds", 200);
    p.Flush();
  }
  Write(dir / "prefs.json", "{\"totalGolds\": 2");
  {
    Prefs p(dir);
    ASSERT_EQ(p.GetInt("totalGolds"), 100);
    p.SetInt("totalGolds", 300);
    p.Flush();  // the damaged file must not become the kept copy
  }
  Write(dir / "prefs.json", "garbage");
  Prefs p(dir);
  EXPECT_EQ(p.GetInt("totalGolds"), 100) << p.loadReport();
  EXPECT_TRUE(fs::exists(dir / "prefs.json.damaged"));
}

TEST_F(PrefsFiles, BothCopiesDamagedStartsFreshButKeepsTheEvidence) {
  fs::create_directories(dir);
  Write(dir / "prefs.json", "not json");
  Write(dir / "prefs.json.bak", "{\"totalGolds\": \"many\"}");
  Prefs p(dir);
  EXPECT_EQ(p.GetInt("totalGolds"), 0);
  EXPECT_TRUE(fs::exists(dir / "prefs.json.damaged"));
  EXPECT_NE(p.loadReport().find("damaged too"), std::string::npos) << p.loadReport();
}

TEST_F(PrefsFiles, AStopBetweenTheRenamesFallsBackToThePreviousCopy) {
  {
    Prefs p(dir);
    p.SetInt("totalGolds", 700);
    p.Flush();
    p.SetInt("totalGolds", 800);
    p.Flush();
  }
  fs::remove(dir / "prefs.json");
  EXPECT_EQ(Prefs(dir).GetInt("totalGolds"), 700);
}

// A frame of many writes puts the file on disk once, at its end: the previous copy is still
// the one from before the frame.
TEST_F(PrefsFiles, ManyWritesInOneFrameAreOneSave) {
  Engine engine{EngineConfig{.echoLog = false}};
  Prefs& p = engine.AddModule<Prefs>(dir, &engine.log());
  p.SetInt("mode", 1);
  engine.Frame();
  for (int i = 1; i <= 500; ++i) p.SetInt("totalGolds", i);
  p.SetInt("mode", 2);
  EXPECT_TRUE(p.dirty());
  EXPECT_EQ(Prefs(dir).GetInt("totalGolds"), 0) << "nothing is written before the frame ends";
  engine.Frame();
  Prefs now(dir);
  EXPECT_EQ(now.GetInt("totalGolds"), 500);
  EXPECT_EQ(now.GetInt("mode"), 2);
  std::ifstream bak(p.file().string() + ".bak");
  std::string text((std::istreambuf_iterator<char>(bak)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("totalGolds"), std::string::npos) << "one save in the frame: the kept copy is the one before it";
  EXPECT_NE(text.find("\"mode\""), std::string::npos);
}
