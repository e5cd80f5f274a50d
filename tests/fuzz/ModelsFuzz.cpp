// A model library (models.json) as the game reads it: `validate` of the file, the library's own
// reader and a scene placing its models (one of them repainted per use) must agree, and frames
// after the load must run cleanly. Each input starts a fresh game, since the library is read
// once per game.
#include "app/host/Host.h"
#include "app/host/Validator.h"
#include "engine/data/JsonText.h"
#include "tests/fuzz/FuzzRoot.h"

using namespace ish;

namespace {

// The scene: every model the input names (a few), and the first one again with its first
// part that has a shape painted another colour. `expectPaint` tells whether that use is sound.
std::string UserScene(const std::string& text) {
  Json doc;
  Json objects = Json::array();
  if (ParseJsonText(text, doc, "").empty() && doc.is_object() && doc.contains("models") && doc["models"].is_object()) {
    for (auto& [name, model] : doc["models"].items()) {
      if (objects.size() >= 8) break;
      objects.push_back({{"name", "M" + std::to_string(objects.size())}, {"model", name}});
      if (objects.size() != 1 || !model.is_object() || !model.contains("parts") || !model["parts"].is_array()) continue;
      for (const Json& p : model["parts"])
        if (p.is_object() && p.contains("name") && p["name"].is_string() && (p.contains("primitive") || p.contains("mesh"))) {
          objects.push_back({{"name", "Painted"},
                             {"model", {{"name", name}, {"materials", {{p["name"], {{"color", "#bf1f1f"}}}}}}}});
          break;
        }
    }
  }
  if (objects.empty()) objects.push_back({{"name", "M0"}, {"model", "Robot"}});
  return Json{{"scene", "FuzzUser"}, {"objects", objects}}.dump();
}

int FuzzModels(const uint8_t* data, size_t size) {
  static fuzz::FuzzRoot root;
  const std::string text = fuzz::Text(data, size);
  const auto file = root.Write("", "models.json", text);
  root.Write("scenes", "FuzzUser.json", UserScene(text));
  {
    Host host(HostOptions{.saveDir = {}, .assets = root.path()});
    const ValidationReport report = ValidatePaths(host, {file});
    const std::string validated = report.ok() ? std::string() : report.errors.front();
    const std::string read = ModelLibrary().LoadFile(file);
    const std::string loaded = host.engine().LoadSceneNow("FuzzUser");
    fuzz::Say("validate: " + (validated.empty() ? std::string("ok") : validated));
    fuzz::Say("load: " + (loaded.empty() ? std::string("ok") : loaded));
    // validate also checks the materials and meshes the parts name, which a load leaves to drawing.
    fuzz::Check(read.empty() || validated == read, "validate and the library disagree\n validate: " + validated + "\n library: " + read);
    fuzz::Check(!validated.empty() || loaded.empty(), "validate accepts what a load refuses\n load: " + loaded);
    fuzz::Check(read.empty() || loaded.find(read) != std::string::npos,
                "a load took a library that is refused\n library: " + read + "\n load: " + loaded);
    host.engine().Step(2);
  }
  root.Restore("", "models.json");
  return 0;
}

}  // namespace

ISH_FUZZ_TARGET(models, FuzzModels);
