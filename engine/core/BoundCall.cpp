/*
 * Carries bound calls between JSON and memory and runs them. Reading checks each call against its
 * target and the type registry, so a misspelled component or an argument of the wrong kind is
 * refused at load. Invoke looks the component and method up again by name at run time, because the
 * target may have changed since. Remap points the references inside the calls at the copies when
 * an object tree is instantiated.
 */
#include "engine/core/BoundCall.h"

#include <exception>

#include "engine/core/Engine.h"

namespace ish {

namespace {
std::string ArgFromJson(const Json& a, RefContext& ctx, Arg& out) {
  // Integers are tested before numbers in general, since an integer is a number too: 3 becomes an
  // Int and 3.0 a Float, which decides the method overload that fits.
  if (a.is_boolean()) out = a.get<bool>();
  else if (a.is_number_integer()) out = a.get<int>();
  else if (a.is_number()) out = a.get<float>();
  else if (a.is_string()) out = a.get<std::string>();
  else if (a.is_object() && a.contains("object")) {
    GameObject* o = nullptr;
    std::string err = detail::ReadRef(a["object"], ctx, o);
    if (!err.empty()) return err;
    out = o;
  } else {
    return "expected int, float, bool, string or {\"object\": ref}, got " + a.dump();
  }
  return {};
}

Json ArgToJson(const Arg& a, const RefContext* ctx) {
  switch (a.kind()) {
    case ArgKind::Int: return std::get<int>(a.value);
    case ArgKind::Float: return std::get<float>(a.value);
    case ArgKind::Bool: return std::get<bool>(a.value);
    case ArgKind::String: return std::get<std::string>(a.value);
    case ArgKind::Object: {
      const auto& r = std::get<Ref<GameObject>>(a.value);
      return Json{{"object", r ? detail::DescribeRef(r.get(), ctx) : std::string()}};
    }
    // None and Other have no JSON form here and come out as null.
    default: return nullptr;
  }
}
}  // namespace

void BoundCalls::Invoke() const {
  for (const BoundCall& bc : calls) {
    GameObject* g = bc.target.get();
    if (!g) continue;  // target destroyed: nothing to call
    Component* c = g->GetComponent(bc.component);
    // An empty args list means the single arg is used, which may itself be None for a method
    // without parameters.
    bool several = !bc.args.empty();
    const MethodInfo* m = !c || !c->type() ? nullptr
                          : several        ? c->type()->FindMethodArgs(bc.method, bc.args)
                                           : c->type()->FindMethod(bc.method, bc.arg);
    if (!m) {
      g->engine().log().Error("BoundCalls: {} has no {}.{}", g->Path(), bc.component, bc.method);
      continue;
    }
    // Caught call by call, so one failing method does not keep the later calls or the listeners
    // from running.
    try {
      if (several) m->callArgs(*c, bc.args);
      else m->call(*c, bc.arg);
    } catch (const std::exception& e) {
      g->engine().log().Error("BoundCalls: {}.{} on {} failed: {}", bc.component, bc.method, g->Path(), e.what());
    }
  }
  for (auto& fn : listeners_) fn();
}

Json FieldTraits<BoundCalls>::ToJson(const BoundCalls& v, const RefContext* ctx) {
  Json a = Json::array();
  for (auto& c : v.calls) {
    Json o{{"target", c.target ? Json(detail::DescribeRef(c.target.get(), ctx)) : Json(nullptr)},
           {"component", c.component},
           {"method", c.method}};
    if (c.arg.kind() != ArgKind::None) o["arg"] = ArgToJson(c.arg, ctx);
    if (!c.args.empty()) {
      o["args"] = Json::array();
      for (auto& each : c.args) o["args"].push_back(ArgToJson(each, ctx));
    }
    a.push_back(o);
  }
  return a;
}

std::string FieldTraits<BoundCalls>::FromJson(BoundCalls& v, const Json& j, RefContext& ctx) {
  if (!j.is_array()) return detail::WrongType("array of {target, component, method, arg}", j);
  // Filled aside and moved into v at the very end, so an error part-way leaves the calls v already
  // had.
  std::vector<BoundCall> out;
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& e = j[i];
    std::string at = "[" + std::to_string(i) + "]";
    if (!e.is_object() || !e.contains("target") || !e.contains("component") || !e.contains("method"))
      return at + ": expected {target, component, method[, arg]}, got " + e.dump();
    // An unknown key is an error rather than ignored, so a misspelled "arg" cannot turn into a
    // call without an argument.
    for (auto& [k, _] : e.items())
      if (k != "target" && k != "component" && k != "method" && k != "arg" && k != "args")
        return at + ": unknown key " + k;
    BoundCall bc;
    GameObject* target = nullptr;
    std::string err = detail::ReadRef(e["target"], ctx, target);
    if (!err.empty()) return at + ".target: " + err;
    // ReadRef can succeed and still give null, so this is checked apart from its error.
    if (!target) return at + ".target: a bound call needs a target";
    bc.target = target;
    if (!e["component"].is_string() || !e["method"].is_string())
      return at + ": component and method are names (strings)";
    bc.component = e["component"].get<std::string>();
    bc.method = e["method"].get<std::string>();
    if (e.contains("arg")) {
      err = ArgFromJson(e["arg"], ctx, bc.arg);
      if (!err.empty()) return at + ".arg: " + err;
    }
    if (e.contains("args")) {
      if (!e["args"].is_array() || e.contains("arg")) return at + ".args: expected an array (and no \"arg\")";
      for (size_t k = 0; k < e["args"].size(); ++k) {
        Arg a;
        err = ArgFromJson(e["args"][k], ctx, a);
        if (!err.empty()) return at + ".args[" + std::to_string(k) + "]: " + err;
        bc.args.push_back(a);
      }
    }
    const TypeInfo* t = Registry::Get().Find(bc.component);
    if (!t) return at + ": unknown component type " + bc.component;
    bool onTarget = false;
    // The type being registered is not enough: the target must carry a component of it now, and
    // one of a derived type counts.
    for (Component* c : detail::ComponentsOf(target))
      if (c->type() && c->type()->IsA(bc.component)) onTarget = true;
    if (!onTarget) return at + ": " + target->name + " has no " + bc.component + " component";
    // Looked up by name alone first, to tell a missing method from one that exists but takes other
    // arguments.
    const MethodInfo* m = t->FindMethod(bc.method);
    if (!m) return at + ": " + bc.component + " has no method " + bc.method;
    bool fits = bc.args.empty() ? t->FindMethod(bc.method, bc.arg) != nullptr
                                : t->FindMethodArgs(bc.method, bc.args) != nullptr;
    if (!fits) {
      // Builds the two lists for the message: a method of two ints given one int by args reads as
      // two kinds wanted and one given.
      std::string want, given;
      for (ArgKind k : m->params) want += (want.empty() ? "" : ", ") + std::string(ToString(k));
      if (bc.args.empty()) given = ToString(bc.arg.kind());
      for (auto& a : bc.args) given += (given.empty() ? "" : ", ") + std::string(ToString(a.kind()));
      return at + ": " + bc.component + "." + bc.method + " takes " + (want.empty() ? "none" : want) + ", given " +
             given;
    }
    out.push_back(std::move(bc));
  }
  v.calls = std::move(out);
  return {};
}

void FieldTraits<BoundCalls>::Remap(BoundCalls& v, const RemapFn& fn) {
  for (auto& c : v.calls) {
    if (c.target) c.target = detail::RemapObject(c.target.get(), fn);
    // Just an argument holding a live object reference needs remapping; the other kinds are plain
    // values.
    if (auto* r = std::get_if<Ref<GameObject>>(&c.arg.value); r && *r) *r = detail::RemapObject(r->get(), fn);
    for (auto& a : c.args)
      if (auto* r = std::get_if<Ref<GameObject>>(&a.value); r && *r) *r = detail::RemapObject(r->get(), fn);
  }
}

}  // namespace ish
