#pragma once
// Waiting routines as C++20 coroutines. A component method returning Routine can be started
// with StartCoroutine; it runs synchronously up to its first wait. A routine belongs to its
// component: it stops when the component's object leaves the hierarchy's active state or the
// component is destroyed (disabling the component alone does not stop it).
//
//   Routine Blink() {
//     co_await WaitForSeconds(1.5f);      // game time: frozen while the time scale is 0
//     co_await WaitForSecondsRealtime(1); // real time: goes on at time scale 0
//     co_await NextFrame();
//     co_await WaitForFixedUpdate();
//     co_await WaitForEndOfFrame();
//     co_await WaitUntil([&] { return ready; });
//     co_await OtherRoutine();            // runs the other one to its end first
//   }
//
// Keep temporaries that own something out of a co_await expression: name a lambda that
// captures values before waiting on it (`auto done = [op] { ... }; co_await WaitUntil(done);`).
// The compiler we build with (g++ 12) destroys such temporaries twice when a routine is stopped
// while it waits, which releases a captured shared pointer too early.
#include <coroutine>
#include <functional>
#include <string>
#if !defined(__clang__)
#include <source_location>
#endif

namespace ish {

class Scheduler;
struct RoutineEntry;

enum class WaitKind { None, GameTime, RealTime, NextFrame, FixedStep, EndOfFrame, Until };

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  // The name of the function a routine comes from, so one started from a value can still be
  // stopped by that name.
  struct FunctionName {
#if defined(__clang__)
    explicit FunctionName(const char* n = __builtin_FUNCTION()) : text(n) {}
#else
    explicit FunctionName(std::source_location l = std::source_location::current()) : text(l.function_name()) {}
#endif
    const char* text;
  };

  struct promise_type {
    explicit promise_type(FunctionName f = FunctionName()) : function(f.text) {}
    RoutineEntry* entry = nullptr;
    const char* function = "";  // as the compiler spells it: "Routine Door::Blink(int)" or "Blink"
    std::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(h_); }
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

  // Awaiting a routine runs it inside the awaiting one.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() noexcept {}

 private:
  Handle h_;
};

// Identifies a started routine, for StopCoroutine.
struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter WaitForSeconds(double s) { return {WaitKind::GameTime, s, {}}; }
inline detail::WaitAwaiter WaitForSecondsRealtime(double s) { return {WaitKind::RealTime, s, {}}; }
inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline detail::WaitAwaiter WaitForFixedUpdate() { return {WaitKind::FixedStep, 0, {}}; }
inline detail::WaitAwaiter WaitForEndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
inline detail::WaitAwaiter WaitUntil(std::function<bool()> cond) {
  return {WaitKind::Until, 0, std::move(cond)};
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> cond) {
  return {WaitKind::Until, 0, [c = std::move(cond)] { return !c(); }};
}

}  // namespace ish
