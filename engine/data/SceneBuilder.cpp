#include "engine/data/SceneBuilder.h"

#include <algorithm>
#include <set>

#include "engine/core/ObjectPath.h"

namespace ish {

namespace {
const std::set<std::string> kObjectKeys = {"name",  "id",       "tag",   "layer",      "active",  "position",
                                           "euler", "scale",    "components", "children", "template",
                                           "fields", "overrides", "comment"};

std::string ReadVec(const Json& j, Vec3& v, const char* key) {
  if (!j.contains(key)) return {};
  const Json& a = j[key];
  if (!a.is_array() || a.size() != 3 || !a[0].is_number() || !a[1].is_number() || !a[2].is_number())
    return std::string(key) + ": expected [x, y, z], got " + a.dump();
  v = {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
  return {};
}
}  // namespace

// Resolves references for one scope (a file, or one template instance inside it).
class SceneBuilder::Context : public RefContext {
 public:
  Context(SceneBuilder& b, const Scope& s) : b_(b), s_(s) {}
  GameObject* ResolveObject(const std::string& ref, std::string& err) override {
    if (ref.empty()) {
      err = "empty reference";
      return nullptr;
    }
    if (ref[0] == '#') {
      auto it = s_.ids.find(ref.substr(1));
      if (it == s_.ids.end()) err = "no object with id " + ref + " in " + s_.file;
      return it == s_.ids.end() ? nullptr : it->second;
    }
    if (ref[0] == '@') return b_.store_.Template(b_.engine_, ref.substr(1), err);
    if (ref.rfind("./", 0) == 0) {
      Transform* t = s_.root ? s_.root->transform().Find(ref.substr(2)) : nullptr;
      if (!t) err = "no object at " + ref + " below " + (s_.root ? s_.root->name : std::string("?"));
      return t ? t->gameObject() : nullptr;
    }
    if (ref[0] == '/') {
      GameObject* g = FindInRoots(ref);
      if (!g) err = "no object at path " + ref + " in " + b_.file_;
      return g;
    }
    err = "reference " + ref + " must start with #, /, ./ or @";
    return nullptr;
  }

 private:
  GameObject* FindInRoots(const std::string& path) {
    std::vector<std::string> segs = objpath::Segments(path);
    if (segs.empty()) return nullptr;
    GameObject* cur = nullptr;
    int seen = 0;
    // In a template file the only root is the template's own.
    if (s_.root && b_.target_.kind() == SceneKind::Assets) {
      cur = s_.root->name == segs[0] ? s_.root : nullptr;
    } else {
      cur = objpath::Pick(b_.target_.roots(), segs[0], seen);
    }
    for (size_t i = 1; cur && i < segs.size(); ++i) {
      int n = 0;
      cur = objpath::Pick(cur->children(), segs[i], n);
    }
    return cur;
  }
  SceneBuilder& b_;
  const Scope& s_;
};

SceneBuilder::SceneBuilder(Engine& engine, DataStore& store, Scene& target, std::string file)
    : engine_(engine), store_(store), target_(target), file_(std::move(file)) {}

std::string SceneBuilder::At(const GameObject* g, const std::string& field) const {
  std::string s = file_ + ": " + (g ? g->Path() : std::string("(file)"));
  if (!field.empty()) s += ": " + field;
  return s;
}

std::string SceneBuilder::BuildScene(const Json& doc) {
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    return file_ + ": a scene file is {\"scene\": NAME, \"objects\": [...]}";
  for (auto& [k, _] : doc.items())
    if (k != "scene" && k != "objects" && k != "comment") return file_ + ": unknown key " + k;
  auto scope = std::make_shared<Scope>();
  scope->file = file_;
  std::vector<std::string> stack;
  for (const Json& o : doc["objects"]) {
    std::string err = BuildObject(o, nullptr, scope, stack, nullptr);
    if (!err.empty()) return err;
  }
  return ApplyFields();
}

std::string SceneBuilder::BuildTemplate(const Json& doc, GameObject*& root) {
  root = nullptr;
  if (!doc.is_object() || !doc.contains("object") || !doc["object"].is_object())
    return file_ + ": a template file is {\"template\": NAME, \"object\": {...}}";
  auto scope = std::make_shared<Scope>();
  scope->file = file_;
  std::vector<std::string> stack;
  if (doc.contains("template") && doc["template"].is_string()) stack.push_back(doc["template"].get<std::string>());
  std::string err = BuildObject(doc["object"], nullptr, scope, stack, &root);
  if (err.empty()) err = ApplyFields();
  return err;
}

std::string SceneBuilder::BuildObject(const Json& j, GameObject* parent, const std::shared_ptr<Scope>& scope,
                                      std::vector<std::string>& stack, GameObject** out) {
  std::string where = parent ? parent->Path() : std::string();
  if (!j.is_object()) return file_ + ": " + where + ": an object entry must be a JSON object, got " + j.dump();
  for (auto& [k, _] : j.items())
    if (!kObjectKeys.count(k)) return file_ + ": " + where + "/" + j.value("name", std::string("?")) + ": unknown key " + k;
  if (j.contains("template")) return BuildInstance(j, parent, scope, stack, out);
  if (!j.contains("name") || !j["name"].is_string())
    return file_ + ": " + where + ": every object needs a \"name\" (string)";
  if (j.contains("fields") || j.contains("overrides"))
    return file_ + ": " + where + "/" + j["name"].get<std::string>() +
           ": \"fields\" and \"overrides\" belong to template instances";
  GameObject* g = engine_.CreateObjectIn(target_, j["name"].get<std::string>(), parent);
  if (!scope->root) scope->root = g;
  if (out) *out = g;
  std::string err = ApplyCommon(j, *g, scope);
  if (!err.empty()) return err;
  if (j.contains("components")) {
    err = AddComponents(j["components"], *g, scope);
    if (!err.empty()) return err;
  }
  if (j.contains("children")) {
    if (!j["children"].is_array()) return At(g, "children") + ": expected an array";
    for (const Json& c : j["children"]) {
      err = BuildObject(c, g, scope, stack, nullptr);
      if (!err.empty()) return err;
    }
  }
  return {};
}

std::string SceneBuilder::BuildInstance(const Json& j, GameObject* parent, const std::shared_ptr<Scope>& scope,
                                        std::vector<std::string>& stack, GameObject** out) {
  std::string where = (parent ? parent->Path() : std::string()) + "/" + j.value("name", std::string("?"));
  if (!j["template"].is_string()) return file_ + ": " + where + ": template: expected a template name";
  std::string name = j["template"].get<std::string>();
  if (std::find(stack.begin(), stack.end(), name) != stack.end())
    return file_ + ": " + where + ": template " + name + " includes itself";
  const Json* tj = nullptr;
  std::string err = store_.LoadTemplateJson(name, tj);
  if (!err.empty()) return file_ + ": " + where + ": " + err;

  // The template's insides resolve their references among themselves.
  auto inner = std::make_shared<Scope>();
  inner->file = store_.TemplatePath(name).string();
  std::string savedFile = file_;
  file_ = inner->file;
  stack.push_back(name);
  GameObject* g = nullptr;
  err = BuildObject((*tj)["object"], parent, inner, stack, &g);
  stack.pop_back();
  file_ = savedFile;
  if (!err.empty()) return err;
  if (!scope->root) scope->root = g;
  if (out) *out = g;

  if (j.contains("name")) {
    if (!j["name"].is_string()) return At(g, "name") + ": expected a string";
    g->name = j["name"].get<std::string>();
  }
  err = ApplyCommon(j, *g, scope);
  if (!err.empty()) return err;
  if (j.contains("fields")) {
    err = QueueFields(*g, j["fields"], scope);
    if (!err.empty()) return err;
  }
  if (j.contains("overrides")) {
    if (!j["overrides"].is_array()) return At(g, "overrides") + ": expected an array";
    for (const Json& o : j["overrides"]) {
      if (!o.is_object() || !o.contains("path") || !o["path"].is_string())
        return At(g, "overrides") + ": each override is {\"path\": \"Child/Name\", ...}";
      Transform* t = g->transform().Find(o["path"].get<std::string>());
      if (!t) return At(g, "overrides") + ": no object at " + o["path"].get<std::string>() + " in template " + name;
      for (auto& [k, _] : o.items())
        if (k != "path" && k != "active" && k != "position" && k != "euler" && k != "scale" && k != "fields" &&
            k != "tag" && k != "name" && k != "components")
          return At(t->gameObject(), "overrides") + ": unknown key " + k;
      err = ApplyCommon(o, *t->gameObject(), scope);
      if (!err.empty()) return err;
      if (o.contains("name") && o["name"].is_string()) t->gameObject()->name = o["name"].get<std::string>();
      if (o.contains("fields")) {
        err = QueueFields(*t->gameObject(), o["fields"], scope);
        if (!err.empty()) return err;
      }
      if (o.contains("components")) {
        err = AddComponents(o["components"], *t->gameObject(), scope);
        if (!err.empty()) return err;
      }
    }
  }
  if (j.contains("components")) {
    err = AddComponents(j["components"], *g, scope);
    if (!err.empty()) return err;
  }
  if (j.contains("children")) {
    if (!j["children"].is_array()) return At(g, "children") + ": expected an array";
    for (const Json& c : j["children"]) {
      err = BuildObject(c, g, scope, stack, nullptr);
      if (!err.empty()) return err;
    }
  }
  return {};
}

std::string SceneBuilder::ApplyCommon(const Json& j, GameObject& g, const std::shared_ptr<Scope>& scope) {
  if (j.contains("id")) {
    if (!j["id"].is_string()) return At(&g, "id") + ": expected a string";
    std::string id = j["id"].get<std::string>();
    if (scope->ids.count(id)) return At(&g, "id") + ": id " + id + " is used twice in " + scope->file;
    scope->ids[id] = &g;
  }
  if (j.contains("tag")) {
    if (!j["tag"].is_string()) return At(&g, "tag") + ": expected a string";
    g.tag = j["tag"].get<std::string>();
  }
  if (j.contains("layer")) {
    if (!j["layer"].is_number_integer() || j["layer"].get<int>() < 0 || j["layer"].get<int>() > 31)
      return At(&g, "layer") + ": expected an integer 0..31";
    g.layer = j["layer"].get<int>();
  }
  if (j.contains("active")) {
    if (!j["active"].is_boolean()) return At(&g, "active") + ": expected true or false";
    g.SetActive(j["active"].get<bool>());
  }
  Vec3 p = g.transform().localPosition, e = g.transform().localEulerAngles(), s = g.transform().localScale;
  bool hasEuler = j.contains("euler");
  for (auto [key, v] : {std::pair<const char*, Vec3*>{"position", &p}, {"euler", &e}, {"scale", &s}}) {
    std::string err = ReadVec(j, *v, key);
    if (!err.empty()) return At(&g) + ": " + err;
  }
  g.transform().localPosition = p;
  if (hasEuler) g.transform().SetLocalEulerAngles(e);
  g.transform().localScale = s;
  return {};
}

std::string SceneBuilder::AddComponents(const Json& list, GameObject& g, const std::shared_ptr<Scope>& scope) {
  if (!list.is_array()) return At(&g, "components") + ": expected an array";
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& c = list[i];
    std::string at = "components[" + std::to_string(i) + "]";
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      return At(&g, at) + ": each component is {\"type\": NAME, \"fields\": {...}}";
    for (auto& [k, _] : c.items())
      if (k != "type" && k != "fields" && k != "enabled" && k != "comment") return At(&g, at) + ": unknown key " + k;
    std::string type = c["type"].get<std::string>();
    const TypeInfo* t = Registry::Get().Find(type);
    if (!t) return At(&g, at) + ": unknown component type " + type;
    if (!t->create) return At(&g, at) + ": " + type + " is abstract and cannot be placed";
    Component* comp = g.AddComponent(*t);
    if (c.contains("enabled")) {
      if (!c["enabled"].is_boolean()) return At(&g, type + ".enabled") + ": expected true or false";
      comp->SetEnabled(c["enabled"].get<bool>());
    }
    if (c.contains("fields")) {
      if (!c["fields"].is_object()) return At(&g, type + ".fields") + ": expected an object";
      pending_.push_back({comp, c["fields"], scope, g.Path()});
    }
  }
  return {};
}

std::string SceneBuilder::QueueFields(GameObject& g, const Json& byType, const std::shared_ptr<Scope>& scope) {
  if (!byType.is_object()) return At(&g, "fields") + ": expected {\"ComponentType\": {field: value}}";
  for (auto& [type, fields] : byType.items()) {
    Component* comp = g.GetComponent(type);
    if (!comp) return At(&g, "fields") + ": the object has no " + type + " component";
    if (!fields.is_object()) return At(&g, "fields." + type) + ": expected an object";
    pending_.push_back({comp, fields, scope, g.Path()});
  }
  return {};
}

std::string SceneBuilder::ApplyFields() {
  for (auto& p : pending_) {
    Context ctx(*this, *p.scope);
    const TypeInfo* t = p.component->type();
    void* self = t->self(p.component);
    for (auto& [name, value] : p.fields.items()) {
      const FieldInfo* f = t->FindField(name);
      std::string where = p.scope->file + ": " + p.where + ": " + t->name + "." + name;
      if (!f) return where + ": unknown field";
      std::string err = f->set(self, value, ctx);
      if (!err.empty()) return where + ": " + err;
    }
  }
  pending_.clear();
  return {};
}

}  // namespace ish
