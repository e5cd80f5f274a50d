#pragma once
// Calls bound in data: a button's clicks, an event's listeners. Each names a target object,
// a component type on it, a method and an optional argument.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/Reflection.h"

namespace ish {

struct BoundCall {
  Ref<GameObject> target;
  std::string component;
  std::string method;
  Arg arg;                // the argument of a one-parameter method
  std::vector<Arg> args;  // or every argument of a method with several
};

class BoundCalls {
 public:
  // Runs every bound call, then every listener added in code. A call whose target is gone
  // or whose method is missing is logged and skipped.
  void Invoke() const;
  void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  std::vector<BoundCall> calls;

 private:
  std::vector<std::function<void()>> listeners_;
};

template <>
struct FieldTraits<BoundCalls> {
  static constexpr bool kHasRefs = true;
  static std::string Name() { return "calls"; }
  static Json ToJson(const BoundCalls& v, const RefContext* ctx);
  static std::string FromJson(BoundCalls& v, const Json& j, RefContext& ctx);
  static void Remap(BoundCalls& v, const RemapFn& fn);
};

}  // namespace ish
