// A mesh library (meshes.json) as the game reads it: a game started on the data folder and
// `validate` of the file must give the same answer, every mesh it keeps must be whole (no index
// past its vertices, finite bounds), and a scene drawing them must load and run.
#include <cmath>

#include "app/host/Host.h"
#include "app/host/Validator.h"
#include "engine/data/JsonText.h"
#include "engine/render/MeshFilter.h"
#include "tests/fuzz/FuzzRoot.h"

using namespace ish;

namespace {

// A scene with one drawn object per mesh the input names (a few).
std::string UserScene(const std::string& text) {
  Json doc;
  Json objects = Json::array();
  if (ParseJsonText(text, doc, "").empty() && doc.is_object() && doc.contains("meshes") && doc["meshes"].is_object())
    for (auto& [name, _] : doc["meshes"].items()) {
      if (objects.size() >= 8) break;
      objects.push_back({{"name", "M" + std::to_string(objects.size())},
                         {"components", {{{"type", "MeshFilter"}, {"fields", {{"mesh", name}}}}, {{"type", "MeshRenderer"}}}}});
    }
  return Json{{"scene", "FuzzUser"}, {"objects", objects}}.dump();
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

int FuzzMeshes(const uint8_t* data, size_t size) {
  static fuzz::FuzzRoot root;
  const std::string text = fuzz::Text(data, size);
  const auto file = root.Write("", "meshes.json", text);
  root.Write("scenes", "FuzzUser.json", UserScene(text));
  {
    Host host(HostOptions{.saveDir = {}, .assets = root.path()});
    const ValidationReport report = ValidatePaths(host, {file});
    const std::string validated = report.ok() ? std::string() : report.errors.front();
    fuzz::Say("validate: " + (validated.empty() ? std::string("ok") : validated));
    fuzz::Check(host.startupError() == validated,
                "validate and the game disagree\n validate: " + validated + "\n game: " + host.startupError());
    const std::string loaded = host.engine().LoadSceneNow("FuzzUser");
    fuzz::Check(loaded.empty(), "a scene drawing library meshes was refused: " + loaded);
    host.engine().ForEachObject([&](GameObject& g) {
      if (auto* f = g.GetComponent<MeshFilter>(); f && !f->mesh.empty())
        if (MeshPtr m = f->sharedMesh()) {
          const std::string broken = m->Validate();
          fuzz::Check(broken.empty(), "mesh " + f->mesh + " is broken: " + broken);
          fuzz::Check(Finite(m->BoundsMin()) && Finite(m->BoundsMax()), "mesh " + f->mesh + " has bounds that are not finite");
        }
    });
    host.engine().Step(2);
  }
  root.Restore("", "meshes.json");
  return 0;
}

}  // namespace

ISH_FUZZ_TARGET(meshes, FuzzMeshes);
