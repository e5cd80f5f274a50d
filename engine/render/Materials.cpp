#include "engine/render/Materials.h"

#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"

namespace ish {

Materials& Materials::Of(const Engine& e) {
  if (Materials* m = e.GetModule<Materials>()) return *m;
  // Keyed by the engine's object table, which is never freed or reused.
  static std::map<const ObjectTable*, std::unique_ptr<Materials>> defaults;
  auto& slot = defaults[&const_cast<Engine&>(e).objects()];
  if (!slot) {
    slot = std::make_unique<Materials>();
    std::filesystem::path file = DefaultDataRoot() / "materials.json";
    if (std::filesystem::exists(file)) slot->loadError_ = slot->LoadFile(file);
    if (!slot->loadError_.empty()) const_cast<Engine&>(e).log().Error("Materials: {}", slot->loadError_);
  }
  return *slot;
}

std::string Materials::LoadFile(const std::filesystem::path& file) {
  Json j;
  if (std::string err = DataStore::ReadJson(file, j); !err.empty()) return err;
  if (!j.is_object() || !j.contains("materials") || !j["materials"].is_object())
    return file.string() + ": expected {\"materials\": {name: {...}, ...}}";
  for (auto& [name, rec] : j["materials"].items()) {
    Material m;
    if (std::string err = MaterialFromJson(m, rec); !err.empty()) return file.string() + ": materials." + name + ": " + err;
    Add(name, std::move(m));
  }
  return {};
}

MaterialPtr Materials::Add(const std::string& name, Material m) {
  m.name = name;
  m.pending = false;
  auto p = std::make_shared<Material>(std::move(m));
  byName_[name] = p;
  return p;
}

MaterialPtr Materials::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

MaterialPtr Materials::Resolve(Engine& e, const MaterialPtr& m, const std::string& user) {
  if (!m || !m->pending) return m;
  Materials& lib = Of(e);
  if (MaterialPtr found = lib.Find(m->name)) return found;
  e.log().Warn("Materials: no material named \"{}\" ({}); using plain white", m->name, user);
  return lib.Add(m->name, Material{});
}

}  // namespace ish
