#pragma once
// Scene and template files (docs/data-format.md): loading, validation and the build order.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/data/ModelLibrary.h"

namespace ish {

class DataStore {
 public:
  // `root` holds scenes/ and templates/.
  explicit DataStore(std::filesystem::path root);

  // Becomes the engine's scene loader; the build order comes from scenes/build.json.
  // Returns an error text when the build list is unreadable.
  std::string Attach(Engine& engine);

  // Builds scene `name` into a staging scene. Empty string, or the first error.
  std::string LoadScene(Engine& engine, const std::string& name, Scene& staging);
  // Checks one scene or template file without starting anything.
  std::string ValidateFile(Engine& engine, const std::filesystem::path& file);
  // The template's root object in the engine's asset scene (loaded once).
  GameObject* Template(Engine& engine, const std::string& name, std::string& err);
  // Forgets what was read and built of template `name`, so its file is read afresh next time.
  void Forget(Engine& engine, const std::string& name);

  // The parts of model `name` from <root>/models.json (read once), or null with `err` saying why.
  const Json* Model(const std::string& name, std::string& err);
  std::filesystem::path ModelsPath() const { return root_ / "models.json"; }

  std::vector<std::string> SceneNames() const;
  std::vector<std::string> BuildList(std::string& err) const;
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path ScenePath(const std::string& name) const { return root_ / "scenes" / (name + ".json"); }
  std::filesystem::path TemplatePath(const std::string& name) const {
    return root_ / "templates" / (name + ".json");
  }

  // Reads a JSON file; a syntax error names the file, line and column. Never throws.
  static std::string ReadJson(const std::filesystem::path& file, Json& out);
  // "template cycle: A -> B -> A" for `name` met again on `chain`.
  static std::string CycleText(const std::vector<std::string>& chain, const std::string& name);

 private:
  std::string LoadTemplateJson(const std::string& name, const Json*& out);
  // The checks of a whole file that a load and validate share (its shape and its name).
  static std::string CheckScene(const Json& doc, const std::string& name, const std::string& file);
  static std::string CheckTemplate(const Json& doc, const std::string& name, const std::string& file);

  std::filesystem::path root_;
  std::map<std::string, Json> templateJson_;
  std::map<std::string, Ref<GameObject>> templates_;
  std::vector<std::string> building_;  // templates being built, outermost first
  ModelLibrary models_;
  bool modelsRead_ = false;
  std::string modelsError_;
  friend class SceneBuilder;
};

// The data folder the program uses: $ISH_DATA_DIR, else the source tree's data/, else
// ./data beside the working directory.
std::filesystem::path DefaultDataRoot();

}  // namespace ish
