/*
 * Finds scenes, templates and models as JSON under one root folder and has SceneBuilder turn
 * scenes and templates into objects. Attach gives the engine its build list and a loader that
 * leads to LoadScene, which reads, checks and builds in that order. Templates are cached twice, as
 * parsed JSON and as a built object in the engine's assets scene, while building_ holds the names
 * under construction to catch cycles. Errors travel as text, and an empty string means success.
 */
#include "engine/data/DataStore.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/data/JsonText.h"
#include "engine/data/SceneBuilder.h"

namespace ish {

namespace fs = std::filesystem;

DataStore::DataStore(fs::path root) : root_(std::move(root)) {}

std::string DataStore::ReadJson(const fs::path& file, Json& out) {
  std::error_code ec;
  // Tested first because on some platforms a folder opens as a stream and fails only when read.
  if (fs::is_directory(file, ec)) return file.string() + ": is a folder, not a file";
  std::ifstream in(file, std::ios::binary);
  if (!in) return file.string() + ": cannot be read";
  std::stringstream ss;
  ss << in.rdbuf();
  return ParseJsonText(ss.str(), out, file.string());
}

std::string DataStore::CycleText(const std::vector<std::string>& chain, const std::string& name) {
  std::string s = "template cycle: ";
  // Starts at the first use of the name, leaving out what led there: chain a, b, c with name b
  // gives "b -> c -> b".
  for (auto it = std::find(chain.begin(), chain.end(), name); it != chain.end(); ++it) s += *it + " -> ";
  return s + name;
}

std::string DataStore::CheckScene(const Json& doc, const std::string& name, const std::string& file) {
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    return file + ": a scene file is {\"scene\": NAME, \"objects\": [...]}";
  // The "scene" key may be left out, but when present it must equal the file's name, by which
  // scenes are looked up.
  if (doc.contains("scene") && (!doc["scene"].is_string() || doc["scene"].get<std::string>() != name))
    return file + ": scene: the file says " + JsonExcerpt(doc["scene"]) + ", its name is \"" + name + "\"";
  return {};
}

std::string DataStore::CheckTemplate(const Json& doc, const std::string& name, const std::string& file) {
  if (!doc.is_object() || !doc.contains("object") || !doc["object"].is_object())
    return file + ": a template file is {\"template\": NAME, \"object\": {...}}";
  for (auto& [k, _] : doc.items())
    if (k != "template" && k != "object" && k != "comment") return file + ": unknown key " + k;
  if (doc.contains("template") && (!doc["template"].is_string() || doc["template"].get<std::string>() != name))
    return file + ": template: the file says " + JsonExcerpt(doc["template"]) + ", its name is \"" + name + "\"";
  return {};
}

std::string DataStore::Attach(Engine& engine) {
  std::string err;
  std::vector<std::string> order = BuildList(err);
  engine.SetBuildList(order);
  // The loader keeps this store and the engine by reference, so both must outlive its use. It is
  // installed even when the build list had an error.
  engine.SetSceneLoader([this, &engine](const std::string& name, Scene& staging) {
    return LoadScene(engine, name, staging);
  });
  return err;
}

std::vector<std::string> DataStore::BuildList(std::string& err) const {
  fs::path p = root_ / "scenes" / "build.json";
  std::vector<std::string> out;
  std::error_code ec;
  // A missing list is no error; the order is simply empty.
  if (!fs::exists(p, ec)) return out;
  Json j;
  err = ReadJson(p, j);
  if (!err.empty()) return out;
  if (!j.is_array()) {
    err = p.string() + ": expected an array of scene names";
    return out;
  }
  for (auto& e : j) {
    if (!e.is_string()) {
      err = p.string() + ": every entry is a scene name (string), got " + JsonExcerpt(e);
      // One bad entry drops the whole list: ["Menu", 3] yields no names and an error.
      return {};
    }
    out.push_back(e.get<std::string>());
  }
  return out;
}

std::vector<std::string> DataStore::SceneNames() const {
  std::vector<std::string> out;
  std::error_code ec;
  // With an error code passed in, a missing folder gives an empty range instead of an exception.
  for (auto& e : fs::directory_iterator(root_ / "scenes", ec)) {
    if (e.path().extension() == ".json" && e.path().stem() != "build") out.push_back(e.path().stem().string());
  }
  // Directory order is unspecified, so sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

namespace {
// Scene names are looked up as file names: keep them to plain names.
bool SafeName(const std::string& n) {
  if (n.empty() || n.size() > 128) return false;
  // Dots and slashes are refused, so "../x" never becomes a path. The cast matters because isalnum
  // is undefined for negative values.
  for (char c : n)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ')) return false;
  return true;
}
}  // namespace

std::string DataStore::LoadScene(Engine& engine, const std::string& name, Scene& staging) {
  if (!SafeName(name)) return "LoadScene: \"" + name + "\" is not a scene name";
  fs::path p = ScenePath(name);
  std::error_code ec;
  if (!fs::exists(p, ec)) return "LoadScene: no scene named \"" + name + "\" (" + p.string() + ")";
  Json doc;
  std::string err = ReadJson(p, doc);
  if (err.empty()) err = CheckScene(doc, name, p.string());
  if (!err.empty()) return err;
  SceneBuilder b(engine, *this, staging, p.string());
  return b.BuildScene(doc);
}

std::string DataStore::LoadTemplateJson(const std::string& name, const Json*& out) {
  auto it = templateJson_.find(name);
  if (it != templateJson_.end()) {
    out = &it->second;
    return {};
  }
  if (!SafeName(name)) return "\"" + name + "\" is not a template name";
  fs::path p = TemplatePath(name);
  std::error_code ec;
  if (!fs::exists(p, ec)) return "no template named \"" + name + "\" (" + p.string() + ")";
  Json doc;
  std::string err = ReadJson(p, doc);
  if (err.empty()) err = CheckTemplate(doc, name, p.string());
  if (!err.empty()) return err;
  // out points into the cache, so it must not be used after Forget drops this name. Failures are
  // not cached, and a later call reads the file again.
  out = &(templateJson_[name] = std::move(doc));
  return {};
}

GameObject* DataStore::Template(Engine& engine, const std::string& name, std::string& err) {
  auto it = templates_.find(name);
  // A cached handle whose object has since been destroyed tests false, and the template is built
  // again from its JSON.
  if (it != templates_.end() && it->second) return it->second.get();
  // If a uses b and b uses a, building_ is [a, b] when a is asked for again, and the error reads
  // "a -> b -> a".
  if (std::find(building_.begin(), building_.end(), name) != building_.end()) {
    err = CycleText(building_, name);
    return nullptr;
  }
  if (building_.size() >= static_cast<size_t>(kMaxTemplateNesting)) {
    err = "templates nested deeper than " + std::to_string(kMaxTemplateNesting) + " (at " + name + ")";
    return nullptr;
  }
  const Json* doc = nullptr;
  err = LoadTemplateJson(name, doc);
  if (!err.empty()) return nullptr;
  // Held just for the build, and popped before the error check so that a failure leaves no stale
  // name behind.
  building_.push_back(name);
  SceneBuilder b(engine, *this, engine.assets(), TemplatePath(name).string());
  GameObject* root = nullptr;
  err = b.BuildTemplate(*doc, root);
  building_.pop_back();
  if (!err.empty()) {
    // A failed build may leave a partial object in the assets scene; it is removed and never
    // cached.
    if (root) engine.Destroy(root);
    return nullptr;
  }
  templates_[name] = root;
  return root;
}

void DataStore::Forget(Engine& engine, const std::string& name) {
  // Both caches are cleared, so the next request reads the file anew. The JSON may be there
  // without a built object.
  templateJson_.erase(name);
  auto it = templates_.find(name);
  if (it == templates_.end()) return;
  if (it->second) engine.Destroy(it->second.get());
  templates_.erase(it);
}

std::string DataStore::ValidateFile(Engine& engine, const fs::path& file) {
  Json doc;
  std::string err = ReadJson(file, doc);
  if (!err.empty()) return err;
  // Checked as a load would take it: by the folder it lies in, else by what it holds.
  const std::string dir = file.parent_path().filename().string();
  const std::string name = file.stem().string();
  // Outside both known folders, a document with an "object" key counts as a template and anything
  // else as a scene.
  const bool isTemplate = dir == "templates" || (dir != "scenes" && doc.is_object() && doc.contains("object"));
  Scene staging("validate", SceneKind::Staging);
  SceneBuilder b(engine, *this, staging, file.string());
  if (isTemplate) {
    err = CheckTemplate(doc, name, file.string());
    if (err.empty()) {
      // Listed as under construction, so a template that uses itself is reported as a cycle, as in
      // a real load.
      building_.push_back(name);
      GameObject* root = nullptr;
      err = b.BuildTemplate(doc, root);
      building_.pop_back();
    }
  } else {
    err = CheckScene(doc, name, file.string());
    if (err.empty()) err = b.BuildScene(doc);
  }
  // Whatever was built lies in the staging scene and goes with it, whether the checks passed or
  // not.
  engine.DiscardStaging(staging);
  return err;
}

const Json* DataStore::Model(const std::string& name, std::string& err) {
  if (!modelsRead_) {
    // Set before the attempt, so the library is read once and a failure is remembered and returned
    // on later calls.
    modelsRead_ = true;
    std::error_code ec;
    if (!fs::exists(ModelsPath(), ec)) modelsError_ = "no model library " + ModelsPath().string();
    else modelsError_ = models_.LoadFile(ModelsPath());
  }
  if (!modelsError_.empty()) {
    err = modelsError_;
    return nullptr;
  }
  const Json* parts = models_.Children(name);
  if (!parts) err = "no model named \"" + name + "\" in " + ModelsPath().string();
  return parts;
}

fs::path DefaultDataRoot() {
  // A non-empty environment variable wins without a check that the folder exists; the compiled-in
  // folder is used only if it does.
  if (const char* env = std::getenv("ISH_DATA_DIR"); env && *env) return env;
#ifdef ISH_SOURCE_DATA_DIR
  if (fs::exists(ISH_SOURCE_DATA_DIR)) return ISH_SOURCE_DATA_DIR;
#endif
  return fs::current_path() / "data";
}

}  // namespace ish
