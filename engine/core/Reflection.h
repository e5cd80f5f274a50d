#pragma once
// The reflection registry. Each component type binds its data fields and its callable
// methods by name in one static function beside the class:
//
//   class Door : public Component {
//    public:
//     float openSeconds = 1.0f;  ///< seconds of game time; default 1
//     void Open();
//     static void Bind(TypeBuilder<Door>& b) {
//       b.Field("openSeconds", &Door::openSeconds).Method("Open", &Door::Open);
//     }
//   };
//   ISH_COMPONENT(Door)  // in Door.cpp
//
// Scene data, delayed calls, messages, animation events, bound button calls and the console
// all go through these names.
#include <any>
#include <functional>
#include <tuple>
#include <utility>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace ish {

using Json = nlohmann::json;
class Component;
class GameObject;
struct TypeInfo;

// What field setters need from the loader: turning a reference text into an object.
class RefContext {
 public:
  virtual ~RefContext() = default;
  // "#id", "/Root/Child", "./Child" or "@Template"; null json is handled before.
  // Returns null and fills err when it names nothing.
  virtual GameObject* ResolveObject(const std::string& ref, std::string& err) = 0;
  // How an object is written back (console reads, saving).
  virtual std::string Describe(const GameObject* obj) const;
};

// Maps objects of a copied subtree to their copies (instantiation).
using RemapFn = std::function<Object*(Object*)>;

struct FieldInfo {
  std::string name;
  std::string typeName;  // for messages: "int", "float", "ref<Text>", "list<int>", ...
  std::function<Json(const void* self, const RefContext* ctx)> get;
  // Returns an empty string on success, else what was wrong (the loader adds file and path).
  std::function<std::string(void* self, const Json& value, RefContext& ctx)> set;
  std::function<void(void* self, const RemapFn& remap)> remap;  // empty when no refs inside
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;  // the parameter of a one-parameter method
  std::vector<ArgKind> params;  // every parameter, in order
  bool routine = false;  // returns a Routine: a call by name starts it
  // Returns the method's result as data (null for none). `call` serves methods of no or one
  // parameter (delayed calls, messages, bound calls); `callArgs` any count.
  std::function<Json(Component& self, const Arg& arg)> call;
  std::function<Json(Component& self, const std::vector<Arg>& args)> callArgs;
  // True when `a` can be passed to this method (ints pass to floats).
  bool Accepts(const Arg& a) const;
  bool AcceptsArgs(const std::vector<Arg>& args) const;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::type_index baseType = typeid(void);  // registered base component type, or void
  std::function<std::unique_ptr<Component>()> create;           // empty for abstract bases
  std::function<std::unique_ptr<Component>(const Component&)> clone;
  std::function<void*(Component*)> self;  // the T subobject fields are relative to
  uint32_t phases = 0;                    // per-step and contact hooks the type overrides
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* FindField(const std::string& n) const;
  // Finds by name (searching bases); when several overloads exist, the one that accepts `a`.
  const MethodInfo* FindMethod(const std::string& n) const;
  const MethodInfo* FindMethod(const std::string& n, const Arg& a) const;
  const MethodInfo* FindMethodArgs(const std::string& n, const std::vector<Arg>& args) const;
  const TypeInfo* Base() const;
  bool IsA(const std::string& typeName) const;
};

class Registry {
 public:
  static Registry& Get();
  const TypeInfo* Find(const std::string& name) const;
  const TypeInfo* Find(std::type_index t) const;
  template <class T>
  const TypeInfo* Find() const { return Find(std::type_index(typeid(T))); }
  TypeInfo& Add(std::string name, std::type_index t);
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
  std::map<std::type_index, TypeInfo*> byType_;
};

// ---- value conversion for fields ----------------------------------------------------

template <class T, class = void>
struct FieldTraits;  // specialised in FieldTraits.h

template <class S>
class StructBuilder;

}  // namespace ish

#include "engine/core/FieldTraits.h"

namespace ish {

namespace detail {
template <class M>
struct MethodSig;
template <class C, class R, class... A>
struct MethodSig<R (C::*)(A...)> {
  using Ret = R;
  using Args = std::tuple<A...>;
};
template <class C, class R, class... A>
struct MethodSig<R (C::*)(A...) const> {
  using Ret = R;
  using Args = std::tuple<A...>;
};

template <class A>
constexpr ArgKind KindOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_void_v<A>) return ArgKind::None;
  else if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
  else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return ArgKind::Int;
  else if constexpr (std::is_floating_point_v<D>) return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
  else if constexpr (std::is_same_v<D, GameObject*> || std::is_same_v<D, Ref<GameObject>>) return ArgKind::Object;
  else return ArgKind::Other;
}

template <class A>
std::remove_cvref_t<A> ArgAs(const Arg& a) {
  using D = std::remove_cvref_t<A>;
  constexpr ArgKind k = KindOf<A>();
  if constexpr (k == ArgKind::Bool) return std::get<bool>(a.value);
  else if constexpr (k == ArgKind::Int) return static_cast<D>(std::get<int>(a.value));
  else if constexpr (k == ArgKind::Float) {
    if (auto* i = std::get_if<int>(&a.value)) return static_cast<D>(*i);
    return static_cast<D>(std::get<float>(a.value));
  } else if constexpr (k == ArgKind::String) return std::get<std::string>(a.value);
  else if constexpr (std::is_same_v<D, GameObject*>) return std::get<Ref<GameObject>>(a.value).get();
  else if constexpr (k == ArgKind::Object) return std::get<Ref<GameObject>>(a.value);
  else return std::any_cast<D>(std::get<std::any>(a.value));
}

// Starts a routine returned by a method called by name.
void StartRoutineFromCall(Component& self, Routine r, const std::string& name);
void WrongArgCount(Component& self, const std::string& name, size_t want, size_t got);
}  // namespace detail

namespace detail {
template <class Obj, class V, class Owner>
FieldInfo MakeField(const std::string& name, V Owner::*member) {
  FieldInfo f;
  f.name = name;
  f.typeName = FieldTraits<V>::Name();
  f.get = [member](const void* self, const RefContext* ctx) {
    return FieldTraits<V>::ToJson(static_cast<const Obj*>(self)->*member, ctx);
  };
  f.set = [member](void* self, const Json& j, RefContext& ctx) {
    return FieldTraits<V>::FromJson(static_cast<Obj*>(self)->*member, j, ctx);
  };
  if constexpr (FieldTraits<V>::kHasRefs) {
    f.remap = [member](void* self, const RemapFn& fn) {
      FieldTraits<V>::Remap(static_cast<Obj*>(self)->*member, fn);
    };
  }
  return f;
}
}  // namespace detail

template <class S>
template <class V>
StructBuilder<S>& StructBuilder<S>::Field(const std::string& name, V S::*member) {
  fields.push_back(detail::MakeField<S>(name, member));
  return *this;
}

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.baseType = typeid(B);  // resolved lazily: registration order across files is free
    return *this;
  }

  template <class V, class Owner>
  TypeBuilder& Field(const std::string& name, V Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>);
    info_.fields.push_back(detail::MakeField<T>(name, member));
    return *this;
  }

  template <class M>
  TypeBuilder& Method(const std::string& name, M method) {
    using Sig = detail::MethodSig<M>;
    using Args = typename Sig::Args;
    constexpr size_t N = std::tuple_size_v<Args>;
    MethodInfo m;
    m.name = name;
    AddParams<Args>(m, std::make_index_sequence<N>{});
    m.arg = N == 1 ? m.params[0] : ArgKind::None;
    m.routine = std::is_same_v<typename Sig::Ret, Routine>;
    m.callArgs = [method, name](Component& c, const std::vector<Arg>& args) -> Json {
      return CallWith<Sig>(static_cast<T&>(c), c, method, name, args, std::make_index_sequence<N>{});
    };
    m.call = [callArgs = m.callArgs](Component& c, const Arg& a) -> Json {
      if constexpr (N == 0) return callArgs(c, {});
      else return callArgs(c, std::vector<Arg>{a});
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

 private:
  template <class Args, size_t... I>
  static void AddParams(MethodInfo& m, std::index_sequence<I...>) {
    (m.params.push_back(detail::KindOf<std::tuple_element_t<I, Args>>()), ...);
  }
  template <class Sig, class M, size_t... I>
  static Json CallWith(T& self, Component& c, M method, const std::string& name, const std::vector<Arg>& args,
                       std::index_sequence<I...>) {
    using Args = typename Sig::Args;
    using R = typename Sig::Ret;
    if (args.size() != sizeof...(I)) {
      detail::WrongArgCount(c, name, sizeof...(I), args.size());
      return nullptr;
    }
    auto invoke = [&]() -> decltype(auto) { return (self.*method)(detail::ArgAs<std::tuple_element_t<I, Args>>(args[I])...); };
    if constexpr (std::is_same_v<R, Routine>) {
      detail::StartRoutineFromCall(c, invoke(), name);
      return nullptr;
    } else if constexpr (std::is_void_v<R>) {
      invoke();
      return nullptr;
    } else if constexpr (requires(const std::remove_cvref_t<R>& r) { FieldTraits<std::remove_cvref_t<R>>::ToJson(r, nullptr); }) {
      return FieldTraits<std::remove_cvref_t<R>>::ToJson(invoke(), nullptr);
    } else {
      invoke();
      return nullptr;
    }
  }
  TypeInfo& info_;
};

template <class T>
struct Registrar {
  explicit Registrar(const char* name) {
    TypeInfo& info = Registry::Get().Add(name, typeid(T));
    if constexpr (!std::is_abstract_v<T>) {
      info.create = [] { return std::unique_ptr<Component>(new T()); };
      if constexpr (std::is_copy_constructible_v<T>) {
        info.clone = [](const Component& c) {
          return std::unique_ptr<Component>(new T(static_cast<const T&>(c)));
        };
      }
    }
    info.self = [](Component* c) -> void* { return static_cast<T*>(c); };
    info.phases = detail::PhaseMask<T>();
    TypeBuilder<T> b(info);
    T::Bind(b);
  }
};

#define ISH_CAT2(a, b) a##b
#define ISH_CAT(a, b) ISH_CAT2(a, b)
// Registers a component type under its class name; put it in the class's .cpp file.
#define ISH_COMPONENT(T) static const ::ish::Registrar<T> ISH_CAT(ish_registrar_, __LINE__)(#T);

}  // namespace ish
