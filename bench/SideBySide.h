#pragma once
// A benchmark main for side-by-side comparisons: benchmarks named "<case>/raw" and
// "<case>/engine" run in the same process, and the end of the run prints, per case, both
// medians (of the repetitions, or the single figure) and the engine's cost as a multiple of
// the raw one. CPU time is compared: other work on the machine disturbs it least.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace ish::bench {

class SideBySideReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred || r.iterations == 0) continue;
      bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.run_type != Run::RT_Iteration && !median) continue;
      std::string name = r.run_name.function_name;
      size_t slash = name.rfind('/');
      if (slash == std::string::npos) continue;
      Side& side = times_[name.substr(0, slash)][name.substr(slash + 1)];
      double ns = r.cpu_accumulated_time / double(r.iterations) * 1e9;
      if (median) side.median = ns;
      else side.runs.push_back(ns);
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (auto& [name, sides] : times_) {
      if (!sides.count("raw") || !sides.count("engine")) continue;
      double raw = sides["raw"].Get(), eng = sides["engine"].Get();
      std::printf("%s: raw %.2f us, engine %.2f us, engine/raw %.3f (CPU time, median of the repetitions)\n",
                  name.c_str(), raw / 1e3, eng / 1e3, raw > 0 ? eng / raw : 0.0);
    }
  }

 private:
  static double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }
  struct Side {
    std::vector<double> runs;
    double median = -1;  // the aggregate's, when repetitions were asked for
    double Get() const { return median >= 0 ? median : Median(runs); }
  };
  std::map<std::string, std::map<std::string, Side>> times_;
};

}  // namespace ish::bench

// Registers nothing itself: each comparison file calls benchmark::RegisterBenchmark or BENCHMARK.
// Repetitions of the two sides are interleaved in random order unless the command line says
// otherwise, so a burst of other work on the machine falls on both sides alike.
#define ISH_SIDE_BY_SIDE_MAIN()                                   \
  int main(int argc, char** argv) {                              \
    std::vector<char*> args(argv, argv + argc);                  \
    std::string interleave = "--benchmark_enable_random_interleaving=true"; \
    bool asked = false;                                          \
    for (int i = 1; i < argc; ++i)                               \
      asked = asked || std::string(argv[i]).rfind("--benchmark_enable_random_interleaving", 0) == 0; \
    if (!asked) args.insert(args.begin() + 1, interleave.data()); \
    argc = static_cast<int>(args.size());                        \
    argv = args.data();                                          \
    benchmark::Initialize(&argc, argv);                          \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    ish::bench::SideBySideReporter reporter;                     \
    benchmark::RunSpecifiedBenchmarks(&reporter);                \
    benchmark::Shutdown();                                       \
    return 0;                                                    \
  }
