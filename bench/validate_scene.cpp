// `validate` of a generated scene of N objects with a component, a reference and siblings of
// one name each: the time per object must stay flat as N grows (the fit is reported as O(N)),
// and nested objects cost what flat ones do (a nested scene holds its groups too, so it stays
// below the per-file cap).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/data/DataStore.h"

namespace ish {

class Marker : public Component {
 public:
  int value = 0;
  Ref<GameObject> next;
  static void Bind(TypeBuilder<Marker>& b) { b.Field("value", &Marker::value).Field("next", &Marker::next); }
};
ISH_COMPONENT(Marker)

namespace {
namespace fs = std::filesystem;

// `n` objects, in groups of ten below one parent (`depth` levels of parents), all named
// "Item" so that every path needs a sibling index.
std::string SceneText(int n, int depth) {
  std::string s = R"({"scene": "Big", "objects": [)";
  for (int i = 0; i < n; i += 10) {
    s += i ? "," : "";
    for (int d = 0; d < depth; ++d) s += R"({"name": "Group", "children": [)";
    for (int k = 0; k < 10 && i + k < n; ++k)
      s += std::string(k ? "," : "") + R"({"name": "Item", "id": "o)" + std::to_string(i + k) +
           R"(", "components": [{"type": "Marker", "fields": {"value": 1, "next": "#o)" + std::to_string(i) + R"("}}]})";
    for (int d = 0; d < depth; ++d) s += "]}";
  }
  return s + "]}";
}

void Validate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int depth = static_cast<int>(state.range(1));
  const fs::path root = fs::temp_directory_path() / ("ish_bench_validate_" + std::to_string(::getpid()));
  fs::create_directories(root / "scenes");
  std::ofstream(root / "scenes" / "Big.json") << SceneText(n, depth);
  Engine engine{EngineConfig{.echoLog = false}};
  DataStore store(root);
  for (auto _ : state) {
    std::string err = store.ValidateFile(engine, root / "scenes" / "Big.json");
    if (!err.empty()) state.SkipWithError(err.c_str());
    benchmark::DoNotOptimize(err);
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
  fs::remove_all(root);
}
BENCHMARK(Validate)
    ->ArgsProduct({{1000, 4000, 16000}, {0}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Validate)->ArgsProduct({{1000, 4000, 8000}, {8}})->Unit(benchmark::kMillisecond);
}  // namespace

}  // namespace ish
