#pragma once
// The model library (data/models.json): looks composed of primitive parts, each placed under
// the model's object or under another part. An object in a scene or template names one with
// "model": NAME and gets the parts as its first children (docs/data-format.md), so animations
// move them by name like hand-placed children.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace ish {

class ModelLibrary {
 public:
  // Reads a library file; empty string, or the first error with its place
  // ("models.json: models.Robot.parts[3].parent: no part named \"Torso\" before this one").
  std::string LoadFile(const std::filesystem::path& file);
  // Reads a library from JSON ({"models": {...}}); `file` names it in messages.
  std::string Load(const Json& doc, const std::string& file);

  // The parts of model `name` as object entries (children of the object that names it), or
  // null when there is no such model.
  const Json* Children(const std::string& name) const;
  std::vector<std::string> Names() const;
  // Every material a part names from the material library, with where it is named.
  struct MaterialUse {
    std::string material;
    std::string at;
  };
  const std::vector<MaterialUse>& materialUses() const { return materialUses_; }

 private:
  std::map<std::string, Json> models_;
  std::vector<MaterialUse> materialUses_;
};

}  // namespace ish
