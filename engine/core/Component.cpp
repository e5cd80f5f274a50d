/*
 * Turns a component's requests into work for its engine. Changes of state set a flag here and let
 * the engine bring its hooks and per-frame lists in line, while delayed calls and routines go to
 * the scheduler. Methods named by string are found through the component's reflected type first,
 * so an unknown name is logged at the request.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"

namespace ish {

Component::~Component() = default;

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Without an owner just the flag changes; the engine reads it when the component is registered.
  if (owner_) engine().RefreshComponent(*this);
}

void Component::SetUpdating(bool on) {
  // updateOff_ is the opposite of on, so the two being equal is what makes this a change.
  if (updateOff_ != on) return;
  updateOff_ = !on;
  if (owner_) engine().MarkRunnable(*this);
}

const std::string& Component::typeName() const {
  static const std::string unknown = "Component";
  return type_ ? type_->name : unknown;
}

// A negative repeat marks a call that fires once.
void Component::Invoke(const std::string& method, double delay) { InvokeRepeating(method, delay, -1); }

void Component::InvokeRepeating(const std::string& method, double delay, double repeat) {
  // Looked up with an empty argument, so a method that needs one counts as not found.
  const MethodInfo* m = type_ ? type_->FindMethod(method, Arg{}) : nullptr;
  if (!m) {
    engine().log().Error("Invoke: {} has no method {} to call by name", typeName(), method);
    return;
  }
  engine().scheduler().Invoke(*this, *m, delay, repeat);
}

void Component::CancelInvoke() { engine().scheduler().CancelInvoke(*this, nullptr); }
void Component::CancelInvoke(const std::string& method) { engine().scheduler().CancelInvoke(*this, &method); }
bool Component::IsInvoking() const { return engine().scheduler().IsInvoking(*this, nullptr); }
bool Component::IsInvoking(const std::string& method) const {
  return engine().scheduler().IsInvoking(*this, &method);
}

RoutineId Component::StartCoroutine(Routine r) {
  // The object must be active, but a disabled component may still start a routine.
  if (!owner_ || !owner_->activeInHierarchy()) {
    engine().log().Error("StartCoroutine: {} on {} is not active; the routine does not run", typeName(),
                         owner_ ? owner_->Path() : std::string("?"));
    return {};
  }
  return engine().scheduler().Start(*this, std::move(r));
}

RoutineId Component::StartCoroutine(const std::string& method) { return StartCoroutine(method, Arg{}); }

RoutineId Component::StartCoroutine(const std::string& method, const Arg& arg) {
  const MethodInfo* m = type_ ? type_->FindMethod(method, arg) : nullptr;
  if (!m || !m->routine) {
    engine().log().Error("StartCoroutine: {} has no routine {}", typeName(), method);
    return {};
  }
  RoutineId id;
  Scheduler& s = engine().scheduler();
  // A call by name hands back no id, so the scheduler writes it into id; if the routine is
  // refused, id stays empty.
  s.CaptureNextStart(&id);
  m->call(*this, arg);  // starts it under its name
  s.CaptureNextStart(nullptr);
  return id;
}

void Component::StopCoroutine(RoutineId id) { engine().scheduler().Stop(id); }
void Component::StopCoroutine(const std::string& method) { engine().scheduler().StopByName(*this, method); }
void Component::StopAllCoroutines() { engine().scheduler().StopAll(*this); }

namespace detail {
void StartRoutineFromCall(Component& self, Routine r, const std::string& name) {
  if (!self.gameObject()->activeInHierarchy()) {
    self.engine().log().Error("StartCoroutine: {} on {} is not active; {} does not run", self.typeName(),
                              self.gameObject()->Path(), name);
    return;
  }
  // Started under its name, which is what StopCoroutine by name looks for.
  self.engine().scheduler().Start(self, std::move(r), name);
}
void WrongArgCount(Component& self, const std::string& name, size_t want, size_t got) {
  self.engine().log().Error("{}.{}: takes {} arguments, given {}", self.typeName(), name, want, got);
}
}  // namespace detail

}  // namespace ish
