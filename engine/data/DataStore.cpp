#include "engine/data/DataStore.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/data/SceneBuilder.h"

namespace ish {

namespace fs = std::filesystem;

DataStore::DataStore(fs::path root) : root_(std::move(root)) {}

std::string DataStore::ReadJson(const fs::path& file, Json& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return file.string() + ": cannot be read";
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  try {
    out = Json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const Json::parse_error& e) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < e.byte && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
    return file.string() + ":" + std::to_string(line) + ":" + std::to_string(col) + ": JSON syntax error: " + e.what();
  }
  return {};
}

std::string DataStore::Attach(Engine& engine) {
  std::string err;
  std::vector<std::string> order = BuildList(err);
  engine.SetBuildList(order);
  engine.SetSceneLoader([this, &engine](const std::string& name, Scene& staging) {
    return LoadScene(engine, name, staging);
  });
  return err;
}

std::vector<std::string> DataStore::BuildList(std::string& err) const {
  fs::path p = root_ / "scenes" / "build.json";
  std::vector<std::string> out;
  if (!fs::exists(p)) return out;
  Json j;
  err = ReadJson(p, j);
  if (!err.empty()) return out;
  if (!j.is_array()) {
    err = p.string() + ": expected an array of scene names";
    return out;
  }
  for (auto& e : j) {
    if (!e.is_string()) {
      err = p.string() + ": every entry is a scene name (string), got " + e.dump();
      return {};
    }
    out.push_back(e.get<std::string>());
  }
  return out;
}

std::vector<std::string> DataStore::SceneNames() const {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(root_ / "scenes", ec)) {
    if (e.path().extension() == ".json" && e.path().stem() != "build") out.push_back(e.path().stem().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

namespace {
// Scene names are looked up as file names: keep them to plain names.
bool SafeName(const std::string& n) {
  if (n.empty() || n.size() > 128) return false;
  for (char c : n)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ')) return false;
  return true;
}
}  // namespace

std::string DataStore::LoadScene(Engine& engine, const std::string& name, Scene& staging) {
  if (!SafeName(name)) return "LoadScene: \"" + name + "\" is not a scene name";
  fs::path p = ScenePath(name);
  if (!fs::exists(p)) return "LoadScene: no scene named \"" + name + "\" (" + p.string() + ")";
  Json doc;
  std::string err = ReadJson(p, doc);
  if (!err.empty()) return err;
  if (doc.contains("scene") && doc["scene"] != name)
    return p.string() + ": scene: the file says " + doc["scene"].dump() + ", its name is \"" + name + "\"";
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
  if (!fs::exists(p)) return "no template named \"" + name + "\" (" + p.string() + ")";
  Json doc;
  std::string err = ReadJson(p, doc);
  if (!err.empty()) return err;
  if (!doc.is_object() || !doc.contains("object") || !doc["object"].is_object())
    return p.string() + ": a template file is {\"template\": NAME, \"object\": {...}}";
  out = &(templateJson_[name] = std::move(doc));
  return {};
}

GameObject* DataStore::Template(Engine& engine, const std::string& name, std::string& err) {
  auto it = templates_.find(name);
  if (it != templates_.end() && it->second) return it->second.get();
  const Json* doc = nullptr;
  err = LoadTemplateJson(name, doc);
  if (!err.empty()) return nullptr;
  templates_[name] = nullptr;  // guards against a template that names itself
  SceneBuilder b(engine, *this, engine.assets(), TemplatePath(name).string());
  GameObject* root = nullptr;
  err = b.BuildTemplate(*doc, root);
  if (!err.empty()) {
    if (root) engine.Destroy(root);
    return nullptr;
  }
  templates_[name] = root;
  return root;
}

std::string DataStore::ValidateFile(Engine& engine, const fs::path& file) {
  Json doc;
  std::string err = ReadJson(file, doc);
  if (!err.empty()) return err;
  Scene staging("validate", SceneKind::Staging);
  SceneBuilder b(engine, *this, staging, file.string());
  if (doc.is_object() && doc.contains("object")) {
    GameObject* root = nullptr;
    err = b.BuildTemplate(doc, root);
  } else {
    err = b.BuildScene(doc);
  }
  engine.DiscardStaging(staging);
  return err;
}

fs::path DefaultDataRoot() {
  if (const char* env = std::getenv("ISH_DATA_DIR"); env && *env) return env;
#ifdef ISH_SOURCE_DATA_DIR
  if (fs::exists(ISH_SOURCE_DATA_DIR)) return ISH_SOURCE_DATA_DIR;
#endif
  return fs::current_path() / "data";
}

}  // namespace ish
