/*
 * Turns a JSON model library into object entries of the kind a scene file holds, so that placing a
 * model is ordinary object building. LoadFile reads the file and passes it to Load, which calls
 * ReadModel for each model; that checks the parts in file order, lets ReadShape derive the
 * components of each, and nests the parts by their parent names. The first problem ends the load
 * and comes back as text that says where it is, and an error found by Load leaves no models
 * behind.
 */
#include "engine/data/ModelLibrary.h"

#include <cmath>
#include <functional>

#include "engine/data/DataStore.h"
#include "engine/data/JsonText.h"

namespace ish {

namespace {

const char* const kPartKeys[] = {"name", "parent", "primitive", "mesh", "position", "euler", "scale", "material", "materials",
                                 "comment"};
const char* const kPrimitives[] = {"box", "sphere", "capsule", "cylinder", "plane"};
// Well inside the nesting a load builds (kMaxObjectDepth), so a model the library takes can be placed.
constexpr int kMaxPartNesting = 32;

// An absent key passes, and the entry then simply goes without it. The limit is inclusive and
// counts both ways: with 10000, -10000 is taken and 10000.5 refused. The finite test is needed
// beside it because NaN compares false with the limit and would slip through.
std::string CheckVec(const Json& p, const char* key, double limit, const std::string& at) {
  if (!p.contains(key)) return {};
  const Json& a = p[key];
  if (!a.is_array() || a.size() != 3) return at + "." + key + ": expected [x, y, z], got " + JsonExcerpt(a);
  for (const Json& v : a)
    if (!v.is_number() || !std::isfinite(v.get<double>()) || std::fabs(v.get<double>()) > limit)
      return at + "." + key + ": expected [x, y, z] within " + JsonExcerpt(limit) + ", got " + JsonExcerpt(a);
  return {};
}

}  // namespace

std::string ModelLibrary::LoadFile(const std::filesystem::path& file) {
  Json j;
  // A file that cannot be read returns before Load clears anything, so models from an earlier load
  // stay in place.
  if (std::string err = DataStore::ReadJson(file, j); !err.empty()) return err;
  return Load(j, file.string());
}

namespace {

// The renderer and filter of a part that has a shape; `uses` collects the library materials it names.
std::string ReadShape(const Json& p, const std::string& here, Json& components, std::vector<ModelLibrary::MaterialUse>& uses) {
  if (p.contains("primitive") && p.contains("mesh")) return here + ": a part has a primitive or a mesh, not both";
  // A part with neither is a bare pivot: it gets no components, but other parts can still hang
  // from it. A material on it is refused because there would be no renderer to carry it.
  if (!p.contains("primitive") && !p.contains("mesh")) {
    if (p.contains("material") || p.contains("materials")) return here + ": a material needs a primitive or a mesh to colour";
    return {};
  }
  Json filter = Json::object();
  if (p.contains("primitive")) {
    bool known = false;
    // The type is tested first because get<std::string> throws on a value that is not a string.
    for (const char* k : kPrimitives) known = known || (p["primitive"].is_string() && p["primitive"].get<std::string>() == k);
    if (!known) return here + ".primitive: expected box, sphere, capsule, cylinder or plane, got " + JsonExcerpt(p["primitive"]);
    filter["primitive"] = p["primitive"];
  } else {
    if (!p["mesh"].is_string() || p["mesh"].get<std::string>().empty()) return here + ".mesh: expected a mesh name";
    filter["mesh"] = p["mesh"];
  }
  if (p.contains("material") && p.contains("materials")) return here + ": give material or materials, not both";
  // Both spellings end up as one array, "Red" becoming ["Red"], so a single loop checks them.
  // Names are not looked up here, just noted in `uses` with their place; records pass through as
  // they are.
  Json materials = Json::array();
  if (p.contains("material")) materials.push_back(p["material"]);
  if (p.contains("materials")) {
    if (!p["materials"].is_array()) return here + ".materials: expected an array";
    materials = p["materials"];
  }
  for (const Json& mat : materials) {
    if (mat.is_string()) uses.push_back({mat.get<std::string>(), here + ".material"});
    else if (!mat.is_object()) return here + ".material: expected a material name or record, got " + JsonExcerpt(mat);
  }
  components.push_back({{"type", "MeshFilter"}, {"fields", filter}});
  Json renderer = {{"type", "MeshRenderer"}};
  // Without materials the renderer entry has no "fields" key at all, so code that paints it later
  // has to create that key.
  if (!materials.empty()) renderer["fields"] = {{"materials", materials}};
  components.push_back(renderer);
  return {};
}

// One model's parts as a tree of object entries; parents come before their parts, so one pass places all.
std::string ReadModel(const Json& model, const std::string& at, Json& out, std::vector<ModelLibrary::MaterialUse>& uses) {
  if (!model.is_object() || !model.contains("parts") || !model["parts"].is_array() || model["parts"].empty())
    return at + ": expected {\"parts\": [part, ...]} with at least one part";
  for (auto& [k, _] : model.items())
    if (k != "parts" && k != "comment") return at + ": unknown key " + k;
  // A part while the list is being read. `kids` holds indexes rather than pointers because `nodes`
  // grows and may move its elements.
  struct Node {
    Json entry;
    std::string parent;
    std::vector<size_t> kids;
    int level = 1;  // 1: straight under the model's object
  };
  std::vector<Node> nodes;
  std::map<std::string, size_t> byName;
  const Json& parts = model["parts"];
  if (parts.size() > 512) return at + ".parts: more than 512 parts";
  for (size_t i = 0; i < parts.size(); ++i) {
    const Json& p = parts[i];
    std::string here = at + ".parts[" + std::to_string(i) + "]";
    if (!p.is_object()) return here + ": expected a part record";
    for (auto& [k, _] : p.items()) {
      bool ok = false;
      for (const char* a : kPartKeys) ok = ok || k == a;
      if (!ok)
        return here + ": unknown key " + k + " (expected name, parent, primitive, mesh, position, euler, scale, material, materials)";
    }
    if (!p.contains("name") || !p["name"].is_string() || p["name"].get<std::string>().empty())
      return here + ".name: every part needs a name";
    std::string partName = p["name"].get<std::string>();
    if (partName.find('/') != std::string::npos) return here + ".name: a part name has no \"/\"";
    // Names must be unique within a model, since parents are found by name and so are parts
    // painted by an object that uses the model.
    if (byName.count(partName)) return here + ".name: a second part named \"" + partName + "\"";
    Node node;
    node.entry = Json::object();
    node.entry["name"] = partName;
    if (p.contains("parent")) {
      if (!p["parent"].is_string()) return here + ".parent: expected a part name";
      node.parent = p["parent"].get<std::string>();
      // byName holds just the parts already read, so a part naming itself fails here and no cycle
      // can form. An empty parent string fails too, as no part has an empty name, which lets an
      // empty node.parent mean "top level" further down.
      if (!byName.count(node.parent)) return here + ".parent: no part named \"" + node.parent + "\" before this one";
      // Torso without a parent is level 1, Arm under it 2, Hand under Arm 3. Level 32 is still
      // accepted and 33 is refused.
      node.level = nodes[byName[node.parent]].level + 1;
      if (node.level > kMaxPartNesting)
        return here + ".parent: parts nested deeper than " + std::to_string(kMaxPartNesting) + " levels";
    }
    const std::tuple<const char*, double> vecs[] = {{"position", 100000.0}, {"euler", 1e6}, {"scale", 10000.0}};
    for (auto [key, limit] : vecs) {
      if (std::string err = CheckVec(p, key, limit, here); !err.empty()) return err;
      if (p.contains(key)) node.entry[key] = p[key];
    }
    Json components = Json::array();
    if (std::string err = ReadShape(p, here, components, uses); !err.empty()) return err;
    if (!components.empty()) node.entry["components"] = components;
    // Both lines need nodes.size() before the push, while it is still the index this part is about
    // to get.
    byName[partName] = nodes.size();
    if (!node.parent.empty()) nodes[byName[node.parent]].kids.push_back(nodes.size());
    nodes.push_back(std::move(node));
  }
  // Copies a part's entry and nests its kids inside, in file order. It is a std::function so that
  // it can call itself; the level check above bounds the recursion.
  std::function<Json(size_t)> build = [&](size_t i) {
    Json e = nodes[i].entry;
    if (!nodes[i].kids.empty()) {
      Json kids = Json::array();
      for (size_t k : nodes[i].kids) kids.push_back(build(k));
      e["children"] = kids;
    }
    return e;
  };
  out = Json::array();
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].parent.empty()) out.push_back(build(i));
  return {};
}

}  // namespace

std::string ModelLibrary::Load(const Json& doc, const std::string& file) {
  models_.clear();
  materialUses_.clear();
  if (!doc.is_object() || !doc.contains("models") || !doc["models"].is_object())
    return file + ": expected {\"models\": {name: {\"parts\": [...]}, ...}}";
  for (auto& [k, _] : doc.items())
    if (k != "models" && k != "comment") return file + ": unknown key " + k;
  for (auto& [name, model] : doc["models"].items()) {
    Json children;
    if (std::string err = ReadModel(model, file + ": models." + name, children, materialUses_); !err.empty()) {
      // Models read before the bad one are dropped as well, so a failed load never offers half a
      // library.
      models_.clear();
      return err;
    }
    models_[name] = std::move(children);
  }
  return {};
}

// The pointer leads into models_, so it must not be kept across another Load.
const Json* ModelLibrary::Children(const std::string& name) const {
  auto it = models_.find(name);
  return it == models_.end() ? nullptr : &it->second;
}

// Names come out in sorted order, not file order, because models_ is a std::map.
std::vector<std::string> ModelLibrary::Names() const {
  std::vector<std::string> out;
  for (auto& [n, _] : models_) out.push_back(n);
  return out;
}

}  // namespace ish
