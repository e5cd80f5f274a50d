// A template file, under the name it gives itself: checked alone by `validate` and placed by
// a scene, both must agree, and a refused load must leave the running game as it was.
#include "app/host/Host.h"
#include "tests/fuzz/FuzzRoot.h"

using namespace ish;

namespace {
int FuzzTemplate(const uint8_t* data, size_t size) {
  static fuzz::FuzzRoot root;
  // Never destroyed: modules keep process-wide tables that may be gone by the time statics end.
  static Host& host = *new Host(HostOptions{.saveDir = {}, .assets = root.path()});
  Engine& e = host.engine();
  const std::string text = fuzz::Text(data, size);
  const std::string name = fuzz::NameIn(text, "template", "Fuzz");
  const auto file = root.Write("templates", name + ".json", text);
  root.Write("scenes", "FuzzUser.json",
             R"({"scene": "FuzzUser", "objects": [{"template": ")" + name + R"(", "name": "Placed"}]})");
  host.store().Forget(e, name);

  const std::string validated = host.store().ValidateFile(e, file);
  Scene* const was = e.activeScene();
  const std::string loaded = e.LoadSceneNow("FuzzUser");
  fuzz::Say("load: " + (loaded.empty() ? std::string("ok") : loaded));
  fuzz::Check(validated.empty() == loaded.empty(),
              "validate and load disagree\n validate: " + validated + "\n load: " + loaded);
  if (!loaded.empty()) fuzz::Check(e.activeScene() == was, "a refused load replaced the scene");
  e.Step(2);
  // The shipped template comes back for the inputs that use it.
  root.Restore("templates", name + ".json");
  host.store().Forget(e, name);
  return 0;
}
}  // namespace

ISH_FUZZ_TARGET(template, FuzzTemplate);
