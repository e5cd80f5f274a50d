#pragma once
// The material library of one engine: named materials shared by every renderer that names
// them. File format (data/materials.json): {"materials": {"RobotPaint": {MATERIAL}, ...}}.
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Module.h"
#include "engine/render/Material.h"

namespace ish {

class Engine;

class Materials : public Module {
 public:
  Materials() = default;
  explicit Materials(const std::filesystem::path& file) { loadError_ = LoadFile(file); }
  // The engine's library, else one for this engine read from the data folder's
  // materials.json (kept per engine: materials are changed at run time).
  static Materials& Of(const Engine& e);

  std::string LoadFile(const std::filesystem::path& file);
  const std::string& loadError() const { return loadError_; }
  MaterialPtr Add(const std::string& name, Material m);
  MaterialPtr Find(const std::string& name) const;

  // The shared instance for a material read from data: a pending name becomes the library's
  // material (an unknown name is logged and given a plain white material of that name, shared
  // from then on). Anything else is returned as it is.
  static MaterialPtr Resolve(Engine& e, const MaterialPtr& m, const std::string& user);

 private:
  std::map<std::string, MaterialPtr> byName_;
  std::string loadError_;
};

}  // namespace ish
