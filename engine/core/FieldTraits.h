/*
 * Chooses a converter at compile time from a field's C++ type, so generic code can name, write,
 * read and remap unlike values through the same static calls. FromJson returns an empty string on
 * success and an error text otherwise; scalar, reference and list readers assign the field only
 * after the whole value has parsed. Lists recurse through the traits of their element type, and
 * records through a field table built once per type. References are resolved through a RefContext
 * when read, and can later be rewritten by Remap, which exists just on the types whose kHasRefs is
 * true.
 */
#pragma once
// How each kind of field value is read from and written to scene data (JSON).
// Included by Reflection.h.
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace ish {

namespace detail {
std::string JsonTypeName(const Json& j);
std::vector<Component*> ComponentsOf(GameObject* go);
GameObject* OwnerOf(const Component* c);
std::string WrongType(const std::string& want, const Json& got);
// Callers here set out to null first, and take an empty return with out still null as a valid "no
// object" reference, not as a failure.
std::string ReadRef(const Json& j, RefContext& ctx, GameObject*& out);
std::string DescribeRef(const GameObject* go, const RefContext* ctx);
std::string TypeNameOf(std::type_index t);
GameObject* RemapObject(GameObject* go, const RemapFn& fn);

// The fallback, chosen when the specialisation below does not compile for S; such a type is not
// treated as a record.
template <class S, class = void>
struct HasFields : std::false_type {};
// Matches when S::Fields can be called without an instance on a StructBuilder<S>&, so Fields has
// to be static and accessible. The call is never run here, its type is merely formed.
template <class S>
struct HasFields<S, std::void_t<decltype(S::Fields(std::declval<StructBuilder<S>&>()))>> : std::true_type {};
}  // namespace detail

template <>
struct FieldTraits<bool> {
  static constexpr bool kHasRefs = false;
  static std::string Name() { return "bool"; }
  static Json ToJson(const bool& v, const RefContext*) { return v; }
  static std::string FromJson(bool& v, const Json& j, RefContext&) {
    if (j.is_boolean()) { v = j.get<bool>(); return {}; }
    // Whole numbers 0 and 1 also pass as false and true; 2, 1.0 and "true" are all refused.
    if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1)) { v = j.get<long long>() != 0; return {}; }
    return detail::WrongType("bool", j);
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static constexpr bool kHasRefs = false;
  static std::string Name() { return "int"; }
  static Json ToJson(const T& v, const RefContext*) { return v; }
  static std::string FromJson(T& v, const Json& j, RefContext&) {
    // Whole numbers only, and only those the field can hold: a wrapped value is a wrong value.
    if (j.is_number_unsigned()) {
      // Unsigned has to be tested before the general integer case, because the JSON library
      // reports unsigned values as integers too. Read as long long, 18446744073709551615 would
      // turn into -1 and could pass the range test of a signed field.
      const auto u = j.get<unsigned long long>();
      if (!std::in_range<T>(u)) return detail::WrongType("int in range", j);
      v = static_cast<T>(u);
      return {};
    }
    if (j.is_number_integer()) {
      const auto x = j.get<long long>();
      if (!std::in_range<T>(x)) return detail::WrongType("int in range", j);
      v = static_cast<T>(x);
      return {};
    }
    if (j.is_number_float()) {
      double d = j.get<double>();
      // Accepts 3.0 as 3 and refuses 3.5. The order of the tests matters: the bound of 2^53
      // rejects infinity and huge values before the cast to long long, which is undefined for
      // values that do not fit, and NaN already fails the floor comparison.
      if (std::floor(d) == d && std::fabs(d) < 9007199254740992.0 && std::in_range<T>(static_cast<long long>(d))) {
        v = static_cast<T>(static_cast<long long>(d));
        return {};
      }
    }
    return detail::WrongType("int", j);
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static constexpr bool kHasRefs = false;
  static std::string Name() { return "enum"; }
  // Enums are stored by number, so renumbering the enumerators changes what existing scene data
  // means.
  static Json ToJson(const T& v, const RefContext*) { return static_cast<long long>(v); }
  static std::string FromJson(T& v, const Json& j, RefContext&) {
    // Stricter than the integer fields: 2.0 is refused here, as is an enumerator's name.
    if (!j.is_number_integer()) return detail::WrongType("int (enum)", j);
    v = static_cast<T>(j.get<long long>());
    return {};
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static constexpr bool kHasRefs = false;
  static std::string Name() { return "float"; }
  static Json ToJson(const T& v, const RefContext*) { return v; }
  static std::string FromJson(T& v, const Json& j, RefContext&) {
    if (!j.is_number()) return detail::WrongType("number", j);
    const double d = j.get<double>();
    // Checked as a double, before narrowing. For a float field 1e39 is finite but above the
    // maximum of about 3.4e38, so it is an error and never reaches the cast.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
      return detail::WrongType("number in range", j);
    v = static_cast<T>(d);
    return {};
  }
};

template <>
struct FieldTraits<std::string> {
  static constexpr bool kHasRefs = false;
  static std::string Name() { return "string"; }
  static Json ToJson(const std::string& v, const RefContext*) { return v; }
  static std::string FromJson(std::string& v, const Json& j, RefContext&) {
    if (!j.is_string()) return detail::WrongType("string", j);
    v = j.get<std::string>();
    return {};
  }
};

namespace detail {
std::string FloatsFromJson(float* out, int n, const Json& j, const char* what);
}

template <>
struct FieldTraits<Vec2> {
  static constexpr bool kHasRefs = false;
  static std::string Name() { return "vec2"; }
  static Json ToJson(const Vec2& v, const RefContext*) { return Json::array({v.x, v.y}); }
  static std::string FromJson(Vec2& v, const Json& j, RefContext&) {
    // The address of x serves as the start of an array of two floats, so x and y must stay
    // adjacent and in this order; Vec3 relies on the same layout for its three.
    return detail::FloatsFromJson(&v.x, 2, j, "vec2 [x, y]");
  }
};

template <>
struct FieldTraits<Vec3> {
  static constexpr bool kHasRefs = false;
  static std::string Name() { return "vec3"; }
  static Json ToJson(const Vec3& v, const RefContext*) { return Json::array({v.x, v.y, v.z}); }
  static std::string FromJson(Vec3& v, const Json& j, RefContext&) {
    return detail::FloatsFromJson(&v.x, 3, j, "vec3 [x, y, z]");
  }
};

// Rotations are written as euler angles in degrees.
template <>
struct FieldTraits<Quat> {
  static constexpr bool kHasRefs = false;
  static std::string Name() { return "euler"; }
  static Json ToJson(const Quat& q, const RefContext*) {
    Vec3 e = q.EulerAngles();
    return Json::array({e.x, e.y, e.z});
  }
  static std::string FromJson(Quat& q, const Json& j, RefContext&) {
    Vec3 e;
    std::string err = detail::FloatsFromJson(&e.x, 3, j, "euler degrees [x, y, z]");
    // The angles are parsed into a temporary, so a malformed value leaves the rotation as it was.
    if (err.empty()) q = Quat::Euler(e);
    return err;
  }
};

// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Color> {
  static constexpr bool kHasRefs = false;
  static std::string Name() { return "color"; }
  static Json ToJson(const Color& c, const RefContext*) { return Json::array({c.r, c.g, c.b, c.a}); }
  static std::string FromJson(Color& c, const Json& j, RefContext&);
};

template <>
struct FieldTraits<Ref<GameObject>> {
  static constexpr bool kHasRefs = true;
  static std::string Name() { return "object"; }
  static Json ToJson(const Ref<GameObject>& r, const RefContext* ctx) {
    if (!r) return nullptr;
    return detail::DescribeRef(r.get(), ctx);
  }
  static std::string FromJson(Ref<GameObject>& r, const Json& j, RefContext& ctx) {
    GameObject* go = nullptr;
    std::string err = detail::ReadRef(j, ctx, go);
    if (err.empty()) r = go;
    return err;
  }
  static void Remap(Ref<GameObject>& r, const RemapFn& fn) {
    // Empty references stay empty and are never passed to fn.
    if (r) r = detail::RemapObject(r.get(), fn);
  }
};

// A reference to a component reads as its object; the object's first component of the
// field's type is taken.
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<!std::is_same_v<T, GameObject>>> {
  static constexpr bool kHasRefs = true;
  static std::string Name() { return "ref<" + detail::TypeNameOf(typeid(T)) + ">"; }
  static Json ToJson(const Ref<T>& r, const RefContext* ctx) {
    if (!r) return nullptr;
    return detail::DescribeRef(detail::OwnerOf(r.get()), ctx);
  }
  static std::string FromJson(Ref<T>& r, const Json& j, RefContext& ctx) {
    GameObject* go = nullptr;
    std::string err = detail::ReadRef(j, ctx, go);
    if (!err.empty()) return err;
    if (!go) { r = nullptr; return {}; }
    for (Component* c : detail::ComponentsOf(go)) {
      // dynamic_cast also accepts components derived from T, so a field may be typed by a base
      // class. The search stops at the first match in the order ComponentsOf returns.
      if (auto* t = dynamic_cast<T*>(c)) { r = t; return {}; }
    }
    return "object " + j.get<std::string>() + " has no " + detail::TypeNameOf(typeid(T)) + " component";
  }
  static void Remap(Ref<T>& r, const RemapFn& fn) {
    // The cast back is unchecked: fn must return null or an object that really is a T.
    if (r) r = static_cast<T*>(fn(static_cast<Object*>(r.get())));
  }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static constexpr bool kHasRefs = FieldTraits<E>::kHasRefs;
  static std::string Name() { return "list<" + FieldTraits<E>::Name() + ">"; }
  static Json ToJson(const std::vector<E>& v, const RefContext* ctx) {
    Json a = Json::array();
    for (const E& e : v) a.push_back(FieldTraits<E>::ToJson(e, ctx));
    return a;
  }
  static std::string FromJson(std::vector<E>& v, const Json& j, RefContext& ctx) {
    if (!j.is_array()) return detail::WrongType("array", j);
    // Elements are read into a fresh list, so the old contents are replaced, not merged, and one
    // bad element leaves v untouched.
    std::vector<E> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      std::string err = FieldTraits<E>::FromJson(out[i], j[i], ctx);
      // Indexes chain through nested lists: a bad value at v[2][0] is reported as "[2]: [0]: ..."
      // followed by the cause.
      if (!err.empty()) return "[" + std::to_string(i) + "]: " + err;
    }
    v = std::move(out);
    return {};
  }
  static void Remap(std::vector<E>& v, const RemapFn& fn) {
    // The branch must be if constexpr, since element traits without references, such as those of
    // int, have no Remap to call.
    if constexpr (kHasRefs) for (E& e : v) FieldTraits<E>::Remap(e, fn);
  }
};

// Plain records (serialisable classes) bind their fields like components do:
//   struct Wave { int count = 0; static void Fields(StructBuilder<Wave>& b) { b.Field("count", &Wave::count); } };
template <class S>
class StructBuilder {
 public:
  template <class V>
  StructBuilder& Field(const std::string& name, V S::*member);
  std::vector<FieldInfo> fields;
};

namespace detail {
template <class S>
const std::vector<FieldInfo>& StructFields() {
  // Built on the first call for each S and shared from then on, so S::Fields runs once and must
  // not depend on any particular object. The returned reference stays valid until the program's
  // statics are destroyed.
  static const std::vector<FieldInfo> f = [] {
    StructBuilder<S> b;
    S::Fields(b);
    return b.fields;
  }();
  return f;
}
// The record's type is erased here: fields must be the table of the very type self points to, as
// the calls below ensure by taking both from S.
std::string StructFromJson(void* self, const std::vector<FieldInfo>& fields, const Json& j, RefContext& ctx);
Json StructToJson(const void* self, const std::vector<FieldInfo>& fields, const RefContext* ctx);
void StructRemap(void* self, const std::vector<FieldInfo>& fields, const RemapFn& fn);
}  // namespace detail

template <class S>
struct FieldTraits<S, std::enable_if_t<detail::HasFields<S>::value>> {
  // Being true for every record, this makes a list of records walk all its elements on Remap, even
  // when no field holds a reference.
  static constexpr bool kHasRefs = true;  // cheap to over-approximate
  static std::string Name() { return "record"; }
  static Json ToJson(const S& v, const RefContext* ctx) { return detail::StructToJson(&v, detail::StructFields<S>(), ctx); }
  static std::string FromJson(S& v, const Json& j, RefContext& ctx) {
    return detail::StructFromJson(&v, detail::StructFields<S>(), j, ctx);
  }
  static void Remap(S& v, const RemapFn& fn) { detail::StructRemap(&v, detail::StructFields<S>(), fn); }
};

}  // namespace ish
