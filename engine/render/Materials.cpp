#include "engine/render/Materials.h"

#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"

namespace ish {

Materials* Materials::Of(const Engine& e) { return e.GetModule<Materials>(); }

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
  Materials* lib = Of(e);
  if (lib)
    if (MaterialPtr found = lib->Find(m->name)) return found;
  e.log().Warn("Materials: no material named \"{}\" ({}); using plain white", m->name, user);
  Material plain;
  if (lib) return lib->Add(m->name, plain);
  m->pending = false;  // no library: this one instance stands in
  return m;
}

}  // namespace ish
