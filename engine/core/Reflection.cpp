/*
 * Holds the registered component types, answers lookups of their fields and methods by name, and
 * turns field values to and from JSON. Lookups on a TypeInfo start at the type itself and climb
 * through Base(), so a derived type's entries are tried before those of its bases. The setters
 * return error text, empty on success, and StructFromJson puts the field's name in front of that
 * text on its way up through nested records.
 */
#include "engine/core/Reflection.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "engine/core/BoundCall.h"
#include "engine/core/Engine.h"

namespace ish {

const char* ToString(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "bool";
    case ArgKind::String: return "string";
    case ArgKind::Object: return "object";
    case ArgKind::Other: return "record";
  }
  return "none";
}

std::string RefContext::Describe(const GameObject* obj) const { return obj ? obj->Path() : std::string(); }

namespace {
// An int may stand in for a float but not the reverse: ArgAs converts an int given to a float
// parameter, while an int parameter is read with std::get<int>, which throws on a float.
bool KindFits(ArgKind param, ArgKind given) {
  return param == given || (param == ArgKind::Float && given == ArgKind::Int);
}
}  // namespace

// A method with two or more parameters never accepts a single Arg, so the FindMethod overload that
// takes one passes it by.
bool MethodInfo::Accepts(const Arg& a) const {
  if (params.empty()) return a.kind() == ArgKind::None;
  return params.size() == 1 && KindFits(params[0], a.kind());
}

bool MethodInfo::AcceptsArgs(const std::vector<Arg>& args) const {
  if (args.size() != params.size()) return false;
  for (size_t i = 0; i < args.size(); ++i)
    if (!KindFits(params[i], args[i].kind())) return false;
  return true;
}

const FieldInfo* TypeInfo::FindField(const std::string& n) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    for (auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& n) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    for (auto& m : t->methods)
      if (m.name == n) return &m;
  return nullptr;
}

// Unlike C++ name hiding, a derived overload that rejects the argument does not end the search: a
// base method of that name can still match. Within one type the first bound match wins, so with a
// float overload bound ahead of an int one, an int argument picks the float one.
const MethodInfo* TypeInfo::FindMethod(const std::string& n, const Arg& a) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    for (auto& m : t->methods)
      if (m.name == n && m.Accepts(a)) return &m;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethodArgs(const std::string& n, const std::vector<Arg>& args) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    for (auto& m : t->methods)
      if (m.name == n && m.AcceptsArgs(args)) return &m;
  return nullptr;
}

// Looked up on each call because binding only records the base's type index. A base that is not
// registered comes back as null, which ends the climb there.
const TypeInfo* TypeInfo::Base() const {
  if (baseType == std::type_index(typeid(void))) return nullptr;
  return Registry::Get().Find(baseType);
}

bool TypeInfo::IsA(const std::string& typeName) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    if (t->name == typeName) return true;
  return false;
}

// Built on first use, because the static registrars in other source files call this during static
// initialisation, whose order between files is not fixed.
Registry& Registry::Get() {
  static Registry r;
  return r;
}

TypeInfo& Registry::Add(std::string name, std::type_index t) {
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = t;
  // The TypeInfo sits on the heap, so this pointer and the returned reference stay good while the
  // maps grow.
  TypeInfo* raw = info.get();
  if (byName_.count(name)) std::fprintf(stderr, "Registry: %s registered twice\n", name.c_str());
  byName_[name] = std::move(info);
  byType_[t] = raw;
  return *raw;
}

const TypeInfo* Registry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::Find(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::Names() const {
  std::vector<std::string> out;
  for (auto& [n, _] : byName_) out.push_back(n);
  return out;
}

// ---- field conversion helpers -------------------------------------------------------

namespace detail {

std::string JsonTypeName(const Json& j) {
  if (j.is_null()) return "null";
  if (j.is_boolean()) return "bool";
  // Integers are tested first, since is_number() is true for them as well.
  if (j.is_number_integer()) return "int";
  if (j.is_number()) return "number";
  if (j.is_string()) return "string";
  if (j.is_array()) return "array";
  return "object";
}

std::string WrongType(const std::string& want, const Json& got) {
  // Bounded, and safe for any string a console line may carry.
  std::string text = got.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > 80) text = text.substr(0, 80) + "...";
  return "expected " + want + ", got " + JsonTypeName(got) + " " + text;
}

std::vector<Component*> ComponentsOf(GameObject* go) {
  std::vector<Component*> out;
  if (go)
    for (auto& c : go->components()) out.push_back(c.get());
  return out;
}

GameObject* OwnerOf(const Component* c) { return c ? c->gameObject() : nullptr; }

// A null out means either a JSON null, which is a success, or a failure; only the returned text
// tells them apart, so a failure must never return an empty string.
std::string ReadRef(const Json& j, RefContext& ctx, GameObject*& out) {
  out = nullptr;
  if (j.is_null()) return {};
  if (!j.is_string()) return WrongType("reference (\"#id\", \"/path\", \"./path\", \"@Template\" or null)", j);
  std::string err;
  out = ctx.ResolveObject(j.get<std::string>(), err);
  if (!out && err.empty()) err = "reference " + j.get<std::string>() + " names nothing";
  return out ? std::string() : err;
}

std::string DescribeRef(const GameObject* go, const RefContext* ctx) {
  if (!go) return {};
  return ctx ? ctx->Describe(go) : go->Path();
}

std::string TypeNameOf(std::type_index t) {
  const TypeInfo* info = Registry::Get().Find(t);
  return info ? info->name : std::string(t.name());
}

GameObject* RemapObject(GameObject* go, const RemapFn& fn) { return static_cast<GameObject*>(fn(go)); }

std::string FloatsFromJson(float* out, int n, const Json& j, const char* what) {
  if (!j.is_array() || static_cast<int>(j.size()) != n) return WrongType(what, j);
  for (int i = 0; i < n; ++i) {
    const Json& e = j[static_cast<size_t>(i)];
    // Checked as a double before narrowing: 1e39 is finite as a double but lies beyond FLT_MAX,
    // about 3.4e38.
    if (!e.is_number() || !std::isfinite(e.get<double>()) || std::fabs(e.get<double>()) > FLT_MAX)
      return WrongType(what, j);
    out[i] = e.get<float>();
  }
  return {};
}

// Stops at the first unknown field or failed setter; fields set before that keep their new values.
std::string StructFromJson(void* self, const std::vector<FieldInfo>& fields, const Json& j, RefContext& ctx) {
  if (!j.is_object()) return WrongType("object with fields", j);
  for (auto& [key, value] : j.items()) {
    const FieldInfo* f = nullptr;
    for (auto& fi : fields)
      if (fi.name == key) f = &fi;
    if (!f) return "unknown field " + key;
    std::string err = f->set(self, value, ctx);
    // Prefixes add up through nesting: a bad x inside a record field pos reads "pos: x: expected
    // ...".
    if (!err.empty()) return key + ": " + err;
  }
  return {};
}

Json StructToJson(const void* self, const std::vector<FieldInfo>& fields, const RefContext* ctx) {
  Json o = Json::object();
  for (auto& f : fields) o[f.name] = f.get(self, ctx);
  return o;
}

void StructRemap(void* self, const std::vector<FieldInfo>& fields, const RemapFn& fn) {
  for (auto& f : fields)
    if (f.remap) f.remap(self, fn);
}

}  // namespace detail

std::string FieldTraits<Color>::FromJson(Color& c, const Json& j, RefContext&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    // The length is checked as well because sscanf ignores trailing text: "#ff8000zz" would
    // otherwise match the six-digit form.
    if (s.size() == 7 && std::sscanf(s.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3) {
    } else if (s.size() == 9 && std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4) {
    } else {
      return "expected colour \"#rrggbb\" or [r, g, b, a], got " + j.dump();
    }
    // "#ff8000" gives 1, about 0.502 and 0, with alpha 255 / 255 = 1 since no alpha digits were
    // read.
    c = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return {};
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Alpha stays 1 for a three-element array. Values gather here first, so c is untouched if a
    // later element is not a number.
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) return detail::WrongType("colour [r, g, b, a]", j);
      v[i] = j[i].get<float>();
    }
    c = {v[0], v[1], v[2], v[3]};
    return {};
  }
  return detail::WrongType("colour \"#rrggbb\" or [r, g, b, a]", j);
}

}  // namespace ish
