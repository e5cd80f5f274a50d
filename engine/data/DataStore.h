#pragma once
// Scene and template files (docs/data-format.md): loading, validation and the build order.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"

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

  std::vector<std::string> SceneNames() const;
  std::vector<std::string> BuildList(std::string& err) const;
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path ScenePath(const std::string& name) const { return root_ / "scenes" / (name + ".json"); }
  std::filesystem::path TemplatePath(const std::string& name) const {
    return root_ / "templates" / (name + ".json");
  }

  // Reads a JSON file; a syntax error names the file, line and column.
  static std::string ReadJson(const std::filesystem::path& file, Json& out);

 private:
  std::string LoadTemplateJson(const std::string& name, const Json*& out);

  std::filesystem::path root_;
  std::map<std::string, Json> templateJson_;
  std::map<std::string, Ref<GameObject>> templates_;
  friend class SceneBuilder;
};

// The data folder the program uses: $ISH_DATA_DIR, else the source tree's data/, else
// ./data beside the working directory.
std::filesystem::path DefaultDataRoot();

}  // namespace ish
