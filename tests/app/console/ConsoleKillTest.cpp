// The console killed while it saves, at whatever moment the kill lands: the stored coins never
// go back past a value the console acknowledged, and the settings are never lost.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "app/console/Console.h"
#include "engine/prefs/Prefs.h"

using namespace ish;
namespace fs = std::filesystem;

namespace {
// Writes ever larger coin counts through the console and reports each acknowledged one on `out`
// until it is killed.
[[noreturn]] void WriteUntilKilled(const fs::path& dir, int out) {
  Host host(HostOptions{.saveDir = dir, .assets = ISH_APP_FIXTURES});
  console::Console c(host);
  for (int v = host.prefs().GetInt("totalGolds") + 1; v < INT32_MAX; ++v) {
    const std::optional<std::string> answer = c.Execute("pref totalGolds " + std::to_string(v));
    if (!answer || answer->find("\"ok\":true") == std::string::npos) ::_exit(3);
    if (::write(out, &v, sizeof v) != static_cast<ssize_t>(sizeof v)) ::_exit(4);
  }
  ::_exit(0);
}

int Rounds() {
  const char* n = std::getenv("ISH_KILL_ROUNDS");  // CI runs the default; a longer soak sets more
  return n ? std::atoi(n) : 300;
}
}  // namespace

TEST(ConsoleKills, NoAcknowledgedCoinIsLostWhereverTheKillLands) {
  const fs::path dir = fs::temp_directory_path() / ("ish_kills_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  std::mt19937 draw(20);
  int acknowledged = 0;
  const int rounds = Rounds();
  for (int round = 0; round < rounds; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      WriteUntilKilled(dir, fds[1]);
    }
    ::close(fds[1]);
    // Let a few saves be acknowledged, then kill in the middle of the next one.
    const int acks = 1 + static_cast<int>(draw() % 3);
    for (int i = 0; i < acks; ++i) {
      int v = 0;
      ASSERT_EQ(::read(fds[0], &v, sizeof v), static_cast<ssize_t>(sizeof v)) << "round " << round;
      ASSERT_GT(v, acknowledged) << "round " << round;
      acknowledged = v;
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer stopped by itself";

    Prefs after(dir);
    ASSERT_GE(after.GetInt("totalGolds"), acknowledged) << "round " << round << ": " << after.loadReport();
    ASSERT_EQ(after.loadReport(), "") << "round " << round;
  }
  fs::remove_all(dir);
}
