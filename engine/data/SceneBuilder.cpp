/*
 * Builds live objects from scene and template JSON in two passes. The first walks the entries
 * depth first: BuildObject makes an object, BuildInstance expands a template in its place,
 * BuildModel adds a model's parts, and component field values are merely queued in pending_. The
 * second, ApplyFields, sets those values once the whole tree stands, so a field can refer to an
 * object that comes later in the file. Each template instance gets its own Scope for ids and
 * relative paths, while store_.building_ carries the chain of open templates. The first error
 * stops the build and travels up as text.
 */
#include "engine/data/SceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>

#include "engine/core/ObjectPath.h"
#include "engine/data/JsonText.h"

namespace ish {

namespace {
// The keys of plain objects and template instances together. Being listed here does not make a key
// valid for both: BuildObject refuses "fields" and "overrides" on a plain object, and
// BuildInstance refuses "model".
const std::set<std::string> kObjectKeys = {"name",  "id",       "tag",   "layer",      "active",  "position",
                                           "euler", "scale",    "components", "children", "template",
                                           "fields", "overrides", "model", "comment"};

// The entry's name for messages: its own, else its template's, else "?".
std::string NameOf(const Json& j) {
  // A value that is not a string is passed over instead of read, since this runs while reporting
  // entries that may be malformed.
  for (const char* key : {"name", "template"}) {
    auto it = j.find(key);
    if (it != j.end() && it->is_string()) return it->get<std::string>();
  }
  return "?";
}

// Writes `v` after all three numbers have passed, so an absent key or an error leaves the caller's
// value as it was. The range is tested in double, before narrowing to float, and the limit itself
// is allowed: with 1e6, -1000000 passes and 1000001 does not.
std::string ReadVec(const Json& j, Vec3& v, const char* key, double limit) {
  if (!j.contains(key)) return {};
  const Json& a = j[key];
  if (!a.is_array() || a.size() != 3 || !a[0].is_number() || !a[1].is_number() || !a[2].is_number())
    return std::string(key) + ": expected [x, y, z], got " + JsonExcerpt(a);
  double d[3];
  for (size_t i = 0; i < 3; ++i) {
    d[i] = a[i].get<double>();
    if (!std::isfinite(d[i]) || std::fabs(d[i]) > limit)
      return std::string(key) + ": " + JsonExcerpt(a) + " is beyond " + JsonExcerpt(limit) + " on an axis";
  }
  v = {static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2])};
  return {};
}

// Keeps a name on the chain of templates being built for as long as it is in scope.
struct ChainEntry {
  std::vector<std::string>& chain;
  ChainEntry(std::vector<std::string>& c, const std::string& name) : chain(c) { chain.push_back(name); }
  // The chain belongs to the store, so a name left on it by a failed build would look like a cycle
  // to a later one. A destructor removes it on early returns and exceptions alike.
  ~ChainEntry() { chain.pop_back(); }
};

// Puts another chain in place for as long as it is in scope.
struct ChainSwap {
  std::vector<std::string>& chain;
  std::vector<std::string> saved;
  // The old chain is moved out before the body copies the new one, so `with` must not be the same
  // vector as `c`: it would already have been emptied.
  ChainSwap(std::vector<std::string>& c, const std::vector<std::string>& with) : chain(c), saved(std::move(c)) {
    chain = with;
  }
  ~ChainSwap() { chain = std::move(saved); }
};

// Counts one level of object nesting while in scope, however the function is left.
struct Deeper {
  int& depth;
  explicit Deeper(int& d) : depth(d) { ++depth; }
  ~Deeper() { --depth; }
};
}  // namespace

// Resolves references for one scope (a file, or one template instance inside it).
class SceneBuilder::Context : public RefContext {
 public:
  // Keeps references to both, so the builder and the scope must outlive the context.
  Context(SceneBuilder& b, const Scope& s) : b_(b), s_(s) {}
  // The first characters choose where the search starts: #door looks among this scope's ids, @Lamp
  // asks for a template's root object, ./Arm/Hand starts below the scope's root and /Room/Door at
  // the top. One form never falls back to another.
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
    // This can set off the build of another template while fields are being applied, which is why
    // ApplyFields puts the queued chain in place first.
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
  // Goes down one segment at a time: /Room/Door/Knob picks Room among the roots, Door among its
  // children, then Knob, and gives null at the first segment not found. For a template placed in a
  // scene, the walk starts from the scene's roots and not from the instance.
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

// The place of an object that already exists. It reads file_, so the text names whichever file is
// being built at that moment.
std::string SceneBuilder::At(const GameObject* g, const std::string& field) const {
  std::string s = file_ + ": " + (g ? g->Path() : std::string("(file)"));
  if (!field.empty()) s += ": " + field;
  return s;
}

// The place of an entry that has no object yet: the parent's path, a slash and the name the entry
// itself gives.
std::string SceneBuilder::Below(const GameObject* parent, const Json& j) const {
  return file_ + ": " + (parent ? parent->Path() : std::string()) + "/" + (j.is_object() ? NameOf(j) : "?");
}

// current_ is the object last created or the one whose fields are being set, so the message points
// at the neighbourhood of the value that threw, not at its exact key.
std::string SceneBuilder::Guarded(const std::function<std::string()>& build) {
  try {
    return build();
  } catch (const std::exception& e) {
    // A reader that should have refused the value threw instead; the load is refused all the same.
    return At(current_) + ": " + e.what();
  }
}

GameObject* SceneBuilder::Create(const std::string& name, GameObject* parent) {
  // The count covers the whole build, template instances and model parts included, and is tested
  // before anything is created. Callers must check for null.
  if (++objects_ > kMaxSceneObjects) return nullptr;
  GameObject* g = engine_.CreateObjectIn(target_, name, parent);
  current_ = g;
  return g;
}

std::string SceneBuilder::BuildScene(const Json& doc) {
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    return file_ + ": a scene file is {\"scene\": NAME, \"objects\": [...]}";
  for (auto& [k, _] : doc.items())
    if (k != "scene" && k != "objects" && k != "comment") return file_ + ": unknown key " + k;
  return Guarded([&] {
    // One scope serves the whole file, so an id must be unique across its top-level objects and a
    // field of one can refer to another. Its root becomes the first object built, which is where
    // "./" starts. It is shared because queued fields still need it in the second pass.
    auto scope = std::make_shared<Scope>();
    scope->file = file_;
    for (const Json& o : doc["objects"]) {
      std::string err = BuildObject(o, nullptr, scope, nullptr);
      if (!err.empty()) return err;
    }
    return ApplyFields();
  });
}

// `root` is filled as soon as the root object exists, so it can be non-null even when an error
// text comes back. Go by the text.
std::string SceneBuilder::BuildTemplate(const Json& doc, GameObject*& root) {
  root = nullptr;
  if (!doc.is_object() || !doc.contains("object") || !doc["object"].is_object())
    return file_ + ": a template file is {\"template\": NAME, \"object\": {...}}";
  return Guarded([&] {
    auto scope = std::make_shared<Scope>();
    scope->file = file_;
    std::string err = BuildObject(doc["object"], nullptr, scope, &root);
    if (err.empty()) err = ApplyFields();
    return err;
  });
}

std::string SceneBuilder::BuildObject(const Json& j, GameObject* parent, const std::shared_ptr<Scope>& scope,
                                      GameObject** out) {
  if (!j.is_object()) return Below(parent, j) + ": an object entry must be a JSON object, got " + JsonExcerpt(j);
  for (auto& [k, _] : j.items())
    if (!kObjectKeys.count(k)) return Below(parent, j) + ": unknown key " + k;
  // depth_ is the number of objects above this one. The test stands before the template branch so
  // that nested instances are bounded too.
  if (depth_ >= kMaxObjectDepth)
    return At(parent, "children") + ": nested deeper than " + std::to_string(kMaxObjectDepth) + " objects";
  // This comes before the name check because an instance may leave its name to the template.
  if (j.contains("template")) return BuildInstance(j, parent, scope, out);
  Deeper deeper(depth_);
  if (!j.contains("name") || !j["name"].is_string())
    return file_ + ": " + (parent ? parent->Path() : std::string()) + ": every object needs a \"name\" (string)";
  if (j.contains("fields") || j.contains("overrides"))
    return Below(parent, j) + ": \"fields\" and \"overrides\" belong to template instances";
  GameObject* g = Create(j["name"].get<std::string>(), parent);
  if (!g) return Below(parent, j) + ": the file builds more than " + std::to_string(kMaxSceneObjects) + " objects";
  // The first object built in a scope becomes its root. It has to be set before the children are
  // built, or one of them would take the place.
  if (!scope->root) scope->root = g;
  if (out) *out = g;
  std::string err = ApplyCommon(j, *g, scope);
  if (!err.empty()) return err;
  if (j.contains("components")) {
    err = AddComponents(j["components"], *g, scope);
    if (!err.empty()) return err;
  }
  if (j.contains("model")) {
    err = BuildModel(j["model"], *g, scope);
    if (!err.empty()) return err;
  }
  return BuildChildren(j, *g, scope);
}

namespace {
// Gives the part named `part` (anywhere in the tree) the materials `m`; false when no part of
// that name has a shape.
bool Paint(Json& entries, const std::string& part, const Json& m) {
  // Searches depth first. A part with the right name but no components does not count as a match,
  // so painting a bare pivot ends in false and an error for the caller.
  for (Json& e : entries) {
    if (e["name"] == part && e.contains("components")) {
      for (Json& c : e["components"])
        if (c["type"] == "MeshRenderer") c["fields"]["materials"] = m.is_array() ? m : Json::array({m});
      return true;
    }
    if (e.contains("children") && Paint(e["children"], part, m)) return true;
  }
  return false;
}
}  // namespace

// A model's parts come first among the children, so the object's own children follow them.
// "model": NAME, or {"name": NAME, "materials": {part: material or [materials]}} to paint some parts.
std::string SceneBuilder::BuildModel(const Json& ref, GameObject& g, const std::shared_ptr<Scope>& scope) {
  const Json* name = &ref;
  if (ref.is_object()) {
    for (auto& [k, _] : ref.items())
      if (k != "name" && k != "materials") return At(&g, "model") + ": unknown key " + k + " (expected name, materials)";
    if (!ref.contains("name")) return At(&g, "model.name") + ": expected a model name";
    name = &ref["name"];
  }
  if (!name->is_string()) return At(&g, "model") + ": expected a model name, got " + JsonExcerpt(*name);
  std::string err;
  const Json* parts = store_.Model(name->get<std::string>(), err);
  if (!parts) return At(&g, "model") + ": " + err;
  Json painted;
  if (ref.is_object() && ref.contains("materials")) {
    if (!ref["materials"].is_object()) return At(&g, "model.materials") + ": expected {part name: material}";
    // Painting works on a copy because the store's parts are shared by the other objects that use
    // this model. `painted` is declared outside this block so that it is still alive in the loop
    // below.
    painted = *parts;
    for (auto& [part, m] : ref["materials"].items()) {
      if (!m.is_string() && !m.is_object() && !m.is_array())
        return At(&g, "model.materials." + part) + ": expected a material name, a material record or a list of them";
      if (!Paint(painted, part, m))
        return At(&g, "model.materials." + part) + ": model \"" + name->get<std::string>() + "\" has no part named \"" + part +
               "\" with a shape";
    }
    parts = &painted;
  }
  // Parts take the same path as hand-written children, so they count towards the object and depth
  // limits and belong to the scope of the object that names the model.
  for (const Json& part : *parts) {
    err = BuildObject(part, &g, scope, nullptr);
    if (!err.empty()) return err;
  }
  return {};
}

std::string SceneBuilder::BuildChildren(const Json& j, GameObject& g, const std::shared_ptr<Scope>& scope) {
  if (!j.contains("children")) return {};
  if (!j["children"].is_array()) return At(&g, "children") + ": expected an array";
  for (const Json& c : j["children"]) {
    std::string err = BuildObject(c, &g, scope, nullptr);
    if (!err.empty()) return err;
  }
  return {};
}

std::string SceneBuilder::BuildInstance(const Json& j, GameObject* parent, const std::shared_ptr<Scope>& scope,
                                        GameObject** out) {
  if (!j["template"].is_string()) return Below(parent, j) + ": template: expected a template name";
  if (j.contains("model"))
    return Below(parent, j) + ": model: a template instance takes its template's model; name it in the template";
  std::string name = j["template"].get<std::string>();
  std::vector<std::string>& chain = store_.building_;
  // With A and B open, chain [A, B], an instance of A inside B is found on the chain and refused;
  // without this the expansion would never end. Using A twice side by side is fine, as its name
  // leaves the chain after each build.
  if (std::find(chain.begin(), chain.end(), name) != chain.end())
    return Below(parent, j) + ": template: " + DataStore::CycleText(chain, name);
  if (chain.size() >= static_cast<size_t>(kMaxTemplateNesting))
    return Below(parent, j) + ": template: templates nested deeper than " + std::to_string(kMaxTemplateNesting);
  const Json* tj = nullptr;
  std::string err = store_.LoadTemplateJson(name, tj);
  if (!err.empty()) return Below(parent, j) + ": " + err;

  // The template's insides resolve their references among themselves.
  auto inner = std::make_shared<Scope>();
  inner->file = store_.TemplatePath(name).string();
  std::string savedFile = file_;
  // Messages made while the template's entries are built should name its file, not the one that
  // places it. The old name goes back before the error check, so the caller's messages are right
  // either way.
  file_ = inner->file;
  GameObject* g = nullptr;
  {
    // The inner block ends the chain entry here. Fields queued inside the template carry its name
    // in their chain, while those the instance adds below carry just the outer chain.
    ChainEntry entry(chain, name);
    err = BuildObject((*tj)["object"], parent, inner, &g);
  }
  file_ = savedFile;
  if (!err.empty()) return err;
  // An instance can itself be the first object of the outer scope, for example when a template's
  // root is an instance of another template.
  if (!scope->root) scope->root = g;
  if (out) *out = g;

  if (j.contains("name")) {
    if (!j["name"].is_string()) return At(g, "name") + ": expected a string";
    g->name = j["name"].get<std::string>();
  }
  // From here on the outer scope is used: the instance's id and the references in its fields
  // belong to the file that places it, not to the template.
  err = ApplyCommon(j, *g, scope);
  if (!err.empty()) return err;
  // The template's own values are already in the queue, so these are set after them and have the
  // last word on the same field.
  if (j.contains("fields")) {
    err = QueueFields(*g, j["fields"], scope);
    if (!err.empty()) return err;
  }
  if (j.contains("overrides")) {
    if (!j["overrides"].is_array()) return At(g, "overrides") + ": expected an array";
    // Overrides run in file order, and each path is looked up after the earlier ones have been
    // applied, renames included. The instance's own children do not exist yet, so a path reaches
    // into the template's objects alone.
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
      if (o.contains("name")) {
        if (!o["name"].is_string()) return At(t->gameObject(), "overrides.name") + ": expected a string";
        t->gameObject()->name = o["name"].get<std::string>();
      }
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
  // Added after "fields" has been handled, so that key addresses the components the template
  // brought, and a component added here gives its values in its own record.
  if (j.contains("components")) {
    err = AddComponents(j["components"], *g, scope);
    if (!err.empty()) return err;
  }
  // The template's root was counted by its own BuildObject call, which has ended. The instance's
  // extra children sit one level below that root, so the level is counted again here; the instance
  // itself adds no second one.
  Deeper deeper(depth_);
  return BuildChildren(j, *g, scope);
}

// Shared by plain objects, instances and overrides. A key that is absent leaves the object's
// present value alone, which is how an instance keeps what its template set.
std::string SceneBuilder::ApplyCommon(const Json& j, GameObject& g, const std::shared_ptr<Scope>& scope) {
  if (j.contains("id")) {
    if (!j["id"].is_string()) return At(&g, "id") + ": expected a string";
    std::string id = j["id"].get<std::string>();
    // Ids are unique per scope, so two instances of one template can both contain the same id
    // without clashing.
    if (scope->ids.count(id)) return At(&g, "id") + ": id " + id + " is used twice in " + scope->file;
    scope->ids[id] = &g;
  }
  if (j.contains("tag")) {
    if (!j["tag"].is_string()) return At(&g, "tag") + ": expected a string";
    g.tag = j["tag"].get<std::string>();
  }
  if (j.contains("layer")) {
    const Json& l = j["layer"];
    // The range is tested as long long before narrowing to int, so a huge number cannot wrap into
    // 0..31. A fraction such as 3.0 is refused as well, because it is not stored as an integer.
    if (!l.is_number_integer() || l.get<long long>() < 0 || l.get<long long>() > 31)
      return At(&g, "layer") + ": expected an integer 0..31";
    g.layer = l.get<int>();
  }
  if (j.contains("active")) {
    if (!j["active"].is_boolean()) return At(&g, "active") + ": expected true or false";
    g.SetActive(j["active"].get<bool>());
  }
  // Starting from the present values lets the vectors be written back whether or not they were
  // given. Rotation is the exception: it is set just when "euler" is present, so an untouched one
  // is not put through angles and back.
  Vec3 p = g.transform().localPosition, e = g.transform().localEulerAngles(), s = g.transform().localScale;
  bool hasEuler = j.contains("euler");
  const std::tuple<const char*, Vec3*, double> vecs[] = {
      {"position", &p, kWorldLimit}, {"euler", &e, 1e6}, {"scale", &s, kScaleLimit}};
  for (auto [key, v, limit] : vecs) {
    std::string err = ReadVec(j, *v, key, limit);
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
    auto at = [i] { return "components[" + std::to_string(i) + "]"; };
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      return At(&g, at()) + ": each component is {\"type\": NAME, \"fields\": {...}}";
    for (auto& [k, _] : c.items())
      if (k != "type" && k != "fields" && k != "enabled" && k != "comment") return At(&g, at()) + ": unknown key " + k;
    std::string type = c["type"].get<std::string>();
    const TypeInfo* t = Registry::Get().Find(type);
    if (!t) return At(&g, at()) + ": unknown component type " + type;
    // A registered type without a create function can serve as a base but cannot be made, so it is
    // refused before AddComponent.
    if (!t->create) return At(&g, at()) + ": " + type + " is abstract and cannot be placed";
    // && counts a body just when the type matches. The count spans the whole build, so bodies
    // inside template instances add to it.
    if (type == "Rigidbody" && ++bodies_ > kMaxSceneBodies)
      return At(&g, at()) + ": the file holds more than " + std::to_string(kMaxSceneBodies) + " rigid bodies";
    Component* comp = g.AddComponent(*t);
    if (c.contains("enabled")) {
      if (!c["enabled"].is_boolean()) return At(&g, type + ".enabled") + ": expected true or false";
      comp->SetEnabled(c["enabled"].get<bool>());
    }
    if (c.contains("fields")) {
      if (!c["fields"].is_object()) return At(&g, type + ".fields") + ": expected an object";
      // The values wait until the whole tree exists. The scope and the present template chain go
      // with them, because both will have changed by the time they are applied.
      pending_.push_back({comp, c["fields"], scope, store_.building_});
    }
  }
  return {};
}

// Queues values for components the object already has, keyed by type name; it never adds a
// component, so a missing one is an error.
std::string SceneBuilder::QueueFields(GameObject& g, const Json& byType, const std::shared_ptr<Scope>& scope) {
  if (!byType.is_object()) return At(&g, "fields") + ": expected {\"ComponentType\": {field: value}}";
  for (auto& [type, fields] : byType.items()) {
    Component* comp = g.GetComponent(type);
    if (!comp) return At(&g, "fields") + ": the object has no " + type + " component";
    if (!fields.is_object()) return At(&g, "fields." + type) + ": expected an object";
    pending_.push_back({comp, fields, scope, store_.building_});
  }
  return {};
}

// Applies the queue in the order it was filled, so when a template and its instance set the same
// field, the instance's value is set last. It must run after the build pass, since references are
// resolved here, against final names and the complete tree.
std::string SceneBuilder::ApplyFields() {
  for (auto& p : pending_) {
    Context ctx(*this, *p.scope);
    // Templates this one refers to are built as part of the chain it was queued in.
    ChainSwap chain(store_.building_, p.chain);
    const TypeInfo* t = p.component->type();
    void* self = t->self(p.component);
    // Kept up to date for where() below and for Guarded, should a setter throw.
    current_ = p.component->gameObject();
    for (auto& [name, value] : p.fields.items()) {
      const FieldInfo* f = t->FindField(name);
      const std::string& field = name;  // clang before 16 cannot capture a structured binding
      // The file comes from the scope, not from file_, which by now is back to the outermost file
      // and would be wrong for values queued inside a template.
      auto where = [&] { return p.scope->file + ": " + current_->Path() + ": " + t->name + "." + field; };
      if (!f) return where() + ": unknown field";
      std::string err = f->set(self, value, ctx);
      if (!err.empty()) return where() + ": " + err;
    }
  }
  pending_.clear();
  return {};
}

}  // namespace ish
