// A scene file as the game reads it, loaded under the name it gives itself: `validate` and a
// load must agree, a refused load must leave the running game exactly as it was, and frames
// after either must run cleanly.
#include "app/host/Host.h"
#include "tests/fuzz/FuzzRoot.h"

using namespace ish;

namespace {
size_t CountObjects(Engine& e) {
  size_t n = 0;
  e.ForEachObject([&](GameObject&) { ++n; });
  return n;
}
}  // namespace

namespace {
int FuzzScene(const uint8_t* data, size_t size) {
  static fuzz::FuzzRoot root;
  // Never destroyed: modules keep process-wide tables that may be gone by the time statics end.
  static Host& host = *new Host(HostOptions{.saveDir = {}, .assets = root.path()});
  Engine& e = host.engine();
  const std::string text = fuzz::Text(data, size);
  const std::string name = fuzz::NameIn(text, "scene", "Fuzz");
  const auto file = root.Write("scenes", name + ".json", text);

  const std::string validated = host.store().ValidateFile(e, file);
  const size_t before = CountObjects(e);
  Scene* const was = e.activeScene();
  const std::string loaded = e.LoadSceneNow(name);
  fuzz::Say("load: " + (loaded.empty() ? std::string("ok") : loaded));
  fuzz::Check(validated.empty() == loaded.empty(),
              "validate and load disagree\n validate: " + validated + "\n load: " + loaded);
  if (!loaded.empty())
    fuzz::Check(e.activeScene() == was && CountObjects(e) == before, "a refused load changed the running game");
  e.Step(3);
  root.Restore("scenes", name + ".json");
  return 0;
}
}  // namespace

ISH_FUZZ_TARGET(scene, FuzzScene);
