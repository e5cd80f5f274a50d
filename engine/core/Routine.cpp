/*
 * Passes control between nested coroutines and hands their waits and failures to the scheduler.
 * Awaiting a routine starts it at once inside its parent, and its end resumes the parent; the
 * entry's current handle follows each switch.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Scheduler.h"

namespace ish {

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  auto& p = h_.promise();
  p.continuation = parent;
  // Sharing the parent's entry makes a wait in a nested routine hold up the whole chain.
  p.entry = parent.promise().entry;
  if (p.entry) p.entry->current = h_;
  return h_;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.continuation) {
    if (p.entry) p.entry->current = p.continuation;
    return p.continuation;
  }
  // Without a parent, control returns to whoever resumed the coroutine.
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  if (entry && entry->scheduler) entry->scheduler->Failed(*entry, what);
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
  RoutineEntry* e = h.promise().entry;
  if (e && e->scheduler) e->scheduler->SetWait(*e, kind, seconds, std::move(until));
}

}  // namespace ish
