/*
 * Drives Prefs against real files: a value set with SetInt reads back at once, reaches prefs.json
 * at a Flush or at the end of an engine frame, and the file it replaces is kept as prefs.json.bak.
 * Most tests save, then damage, remove or block one of those files by hand, and open a new Prefs
 * on the same folder to see what it recovers. A new instance shares no memory with the one that
 * wrote, so what it reads had to come from disk. Errors are counted through an engine's log where
 * the number of reports matters.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/prefs/Prefs.h"

using namespace ish;
namespace fs = std::filesystem;

namespace {
// The folder is removed before and after each test but not created here, so a test that writes raw
// files before any Prefs has saved must call create_directories first; Write opens a plain
// ofstream, which makes no folders and reports no failure.
class PrefsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep test processes running side by side out of each
    // other's files.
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
  // The folder does not exist yet, so this also covers a first start, where the save has to end up
  // creating it.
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
  // The child must never return into the test runner, or the remaining tests would run twice.
  // SIGKILL runs no destructors, so only what Frame saved can be found afterwards.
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
  // Proves the child got as far as the kill; an ordinary exit would fail here.
  ASSERT_TRUE(WIFSIGNALED(status));
  Prefs after(dir);
  // The last of the 50 frames set 50 * 100.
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
  // The save after the recovery put 300 in prefs.json alone and left 100 in the backup, so losing
  // prefs.json again leads back to 100, not 300.
  EXPECT_EQ(p.GetInt("totalGolds"), 100) << p.loadReport();
  EXPECT_TRUE(fs::exists(dir / "prefs.json.damaged"));
}

TEST_F(PrefsFiles, BothCopiesDamagedStartsFreshButKeepsTheEvidence) {
  fs::create_directories(dir);
  Write(dir / "prefs.json", "not json");
  // Well-formed JSON, but text where an integer is expected: that counts as damage too.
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
  // With prefs.json gone and only the backup there, the folder looks as it would if a save stopped
  // after moving the old file aside. The second flush left 700 in that backup.
  fs::remove(dir / "prefs.json");
  EXPECT_EQ(Prefs(dir).GetInt("totalGolds"), 700);
}

namespace {
// A Prefs whose log is kept, to count what it said.
struct Logged {
  // The engine is declared before prefs, so its log exists when prefs is built and outlives it on
  // destruction.
  explicit Logged(const fs::path& dir) : prefs(dir, &engine.log()) {}
  Engine engine{EngineConfig{.echoLog = false}};
  Prefs prefs;
};

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

TEST_F(PrefsFiles, KeysThatCannotBeStoredAreRefusedAndLaterSavesStillWork) {
  // Besides the empty key and one just over the length limit, these are byte sequences that are
  // not valid UTF-8: a byte it never uses, an overlong form and an encoded surrogate. The accented
  // key below is valid and accepted, as is one of exactly the maximum length.
  const std::string bad[] = {"", std::string("\xff", 1), "\xc0\xaf", "\xed\xa0\x80", std::string(Prefs::kMaxKeyLength + 1, 'k')};
  Logged l(dir);
  for (const std::string& key : bad) {
    EXPECT_NE(Prefs::CheckKey(key), "") << key;
    l.prefs.SetInt(key, 5);
    EXPECT_FALSE(l.prefs.HasKey(key));
  }
  EXPECT_EQ(Prefs::CheckKey("caf\xc3\xa9"), "");
  EXPECT_EQ(Prefs::CheckKey(std::string(Prefs::kMaxKeyLength, 'k')), "");
  l.prefs.SetInt("totalGolds", 200);
  EXPECT_TRUE(l.prefs.Flush());
  EXPECT_EQ(Prefs(dir).GetInt("totalGolds"), 200);
}

TEST_F(PrefsFiles, ThePreviousCopySurvivesEveryFailedSave) {
  {
    Prefs p(dir);
    p.SetInt("totalGolds", 100);
    p.Flush();
    p.SetInt("totalGolds", 120);
    p.Flush();  // the previous copy holds 100
  }
  // prefs.json turned into a folder: it can be neither read nor replaced.
  fs::remove(dir / "prefs.json");
  fs::create_directory(dir / "prefs.json");
  // A reference copy, compared byte for byte after the failed saves.
  fs::copy_file(dir / "prefs.json.bak", dir / "keep");
  {
    Logged l(dir);
    EXPECT_EQ(l.prefs.GetInt("totalGolds"), 100);
    l.prefs.SetInt("totalGolds", 150);
    for (int i = 0; i < 30; ++i) l.engine.Frame();
    EXPECT_FALSE(l.prefs.Flush());
    EXPECT_EQ(l.engine.log().ErrorCount(), 2u) << "the damaged file once, the failing save once, not once a frame";
  }
  EXPECT_EQ(Slurp(dir / "prefs.json.bak"), Slurp(dir / "keep")) << "the good copy is untouched";
  fs::remove(dir / "keep");
  fs::remove(dir / "prefs.json");
  EXPECT_EQ(Prefs(dir).GetInt("totalGolds"), 100);
}

TEST_F(PrefsFiles, AfterARecoveryTheDamagedFileNeverBecomesThePreviousCopy) {
  fs::create_directories(dir);
  // 4294967296 is 2^32: the JSON parses, yet the value does not fit, so the whole file is passed
  // over for the backup.
  Write(dir / "prefs.json", "{\"totalGolds\": 4294967296}");  // beyond 32 bits
  Write(dir / "prefs.json.bak", "{\"totalGolds\": 300}");
  {
    Prefs p(dir);
    EXPECT_EQ(p.GetInt("totalGolds"), 300);
    EXPECT_NE(p.loadReport().find("beyond 32 bits"), std::string::npos) << p.loadReport();
    EXPECT_TRUE(p.Flush());  // the recovered values written back
    p.SetInt("totalGolds", 310);
    EXPECT_TRUE(p.Flush());
  }
  EXPECT_EQ(Prefs(dir).GetInt("totalGolds"), 310);
  fs::remove(dir / "prefs.json");
  // The first flush wrote 300 without keeping the damaged file; the second moved that 300 to the
  // backup and wrote 310.
  EXPECT_EQ(Prefs(dir).GetInt("totalGolds"), 300) << "the previous copy is a sound one";
  EXPECT_TRUE(fs::exists(dir / "prefs.json.damaged"));
}

TEST_F(PrefsFiles, ALinkLeftAtTheTemporaryFileIsNeverFollowed) {
  fs::create_directories(dir);
  const fs::path victim = dir / "victim.txt";
  Write(victim, "keep me");
  // Simply opening this name for writing would follow the link and truncate victim.txt.
  fs::create_symlink(victim, dir / "prefs.json.tmp");
  Prefs p(dir);
  p.SetInt("totalGolds", 1);
  EXPECT_TRUE(p.Flush());
  EXPECT_EQ(Slurp(victim), "keep me");
  EXPECT_EQ(Prefs(dir).GetInt("totalGolds"), 1);
}

TEST_F(PrefsFiles, AnUnusableSaveFolderKeepsTheSettingsInMemoryAndSaysSoOnce) {
  fs::create_directories(dir);
  fs::create_symlink(dir / "prefs.json", dir / "prefs.json");  // a link loop
  // Three ways for a path to fail: a file that links to itself, a folder name longer than common
  // file systems allow, and a folder beneath a regular file.
  const fs::path places[] = {dir, dir / std::string(300, 'x'), dir / "file" / "below"};
  Write(dir / "file", "");
  for (const fs::path& place : places) {
    Logged l(place);
    EXPECT_TRUE(l.prefs.inMemory()) << place;
    EXPECT_NE(l.prefs.loadReport().find("in memory"), std::string::npos) << l.prefs.loadReport();
    l.prefs.SetInt("totalGolds", 40);
    for (int i = 0; i < 5; ++i) l.engine.Frame();
    EXPECT_EQ(l.prefs.GetInt("totalGolds"), 40);
    EXPECT_EQ(l.engine.log().ErrorCount(), 1u);
  }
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
  // Prefs.json already exists from the first frame, but holds only mode, so the missing key reads
  // 0.
  EXPECT_EQ(Prefs(dir).GetInt("totalGolds"), 0) << "nothing is written before the frame ends";
  engine.Frame();
  Prefs now(dir);
  EXPECT_EQ(now.GetInt("totalGolds"), 500);
  EXPECT_EQ(now.GetInt("mode"), 2);
  // A second save within the frame would have moved a file containing totalGolds here; a single
  // one leaves the first frame's file, with mode alone.
  std::ifstream bak(p.file().string() + ".bak");
  std::string text((std::istreambuf_iterator<char>(bak)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("totalGolds"), std::string::npos) << "one save in the frame: the kept copy is the one before it";
  EXPECT_NE(text.find("\"mode\""), std::string::npos);
}
