/*
 * Keeps an engine's named materials and hands out shared instances. Of finds the library or builds
 * it from materials.json, LoadFile fills it through Add, and Resolve replaces the pending
 * placeholders made when materials are read from JSON.
 */
#include "engine/render/Materials.h"

#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"

namespace ish {

Materials& Materials::Of(const Engine& e) {
  if (Materials* m = e.GetModule<Materials>()) return *m;
  Engine& engine = const_cast<Engine&>(e);
  return engine.Owned<Materials>([&] {
    auto lib = std::make_shared<Materials>();
    std::filesystem::path file = DefaultDataRoot() / "materials.json";
    // A failed load is logged and the library is still returned, holding the materials added
    // before the faulty one.
    if (std::filesystem::exists(file)) lib->loadError_ = lib->LoadFile(file);
    if (!lib->loadError_.empty()) engine.log().Error("Materials: {}", lib->loadError_);
    return lib;
  });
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

// Reusing a name replaces the map entry only: holders of the earlier pointer keep the earlier
// material.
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
