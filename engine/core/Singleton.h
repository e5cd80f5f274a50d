#pragma once
// Singletons keep their live instance in a static handle set when the object is created:
//   static inline Ref<GameManager> instance;   // set in Awake
// Callers reach them through Need(), which logs (never crashes) when the scene lacks one.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace ish {

template <class T>
T* Need(const Ref<T>& instance, const Component& caller, const char* typeName) {
  T* t = instance.get();
  if (!t) caller.engine().log().Error("{}: no {} in the scene", caller.typeName(), typeName);
  return t;
}

}  // namespace ish
