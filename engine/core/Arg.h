#pragma once
// The argument of a method called by name: none, int, float, bool, string, object, or any
// other value (a damage record sent with a message, say).
#include <any>
#include <string>
#include <variant>

#include "engine/core/Handle.h"

namespace ish {

class GameObject;

enum class ArgKind { None, Int, Float, Bool, String, Object, Other };

struct Arg {
  std::variant<std::monostate, int, float, bool, std::string, Ref<GameObject>, std::any> value;

  Arg() = default;
  Arg(int v) : value(v) {}
  Arg(float v) : value(v) {}
  Arg(double v) : value(static_cast<float>(v)) {}
  Arg(bool v) : value(v) {}
  Arg(const char* v) : value(std::string(v)) {}
  Arg(std::string v) : value(std::move(v)) {}
  Arg(GameObject* v) : value(Ref<GameObject>(v)) {}
  Arg(Ref<GameObject> v) : value(v) {}
  template <class T>
  static Arg Other(T v) {
    Arg a;
    a.value = std::any(std::move(v));
    return a;
  }

  ArgKind kind() const { return static_cast<ArgKind>(value.index()); }
};

const char* ToString(ArgKind k);

}  // namespace ish
