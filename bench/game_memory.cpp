// Peak resident memory of a game run in the gameplay scene: `ironshift run --bot` plays classic
// level 1 through the menus in a child process, whose peak the kernel reports when it ends.
// "cold" starts from an empty save folder (the navigation mesh is baked), "warm" from the one the
// cold run left (the bake is read back). The counter `peak_rss_MB` is the figure; the goal is < 64.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The child's peak resident set in kilobytes, or -1 when it could not be run or failed.
long RunGame(const fs::path& saveDir) {
  std::vector<std::string> args = {ISH_GAME_BINARY, "run",  "--bot",      "--mode", "classic",
                                   "--level",       "1",    "--data-dir", saveDir.string()};
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (FILE* f = freopen("/dev/null", "w", stdout)) (void)f;
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

void BM_GameRunPeakMemory(benchmark::State& state) {
  const bool warm = state.range(0) == 1;
  fs::path dir = fs::temp_directory_path() / ("ironshift-memory-" + std::to_string(getpid()));
  long peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir);
    if (warm && RunGame(dir) < 0) {  // leaves the bake behind
      state.SkipWithError("the game run failed");
      break;
    }
    state.ResumeTiming();
    long kb = RunGame(dir);
    if (kb < 0) {
      state.SkipWithError("the game run failed");
      break;
    }
    peak = std::max(peak, kb);
  }
  fs::remove_all(dir);
  state.SetLabel(warm ? "warm" : "cold");
  state.counters["peak_rss_MB"] = double(peak) / 1024.0;
}
BENCHMARK(BM_GameRunPeakMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
