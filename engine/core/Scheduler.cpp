/*
 * Runs coroutine routines and delayed method calls on behalf of components. A routine runs at once
 * up to its first wait; SetWait records what it waits for, and the frame hooks resume it when that
 * is over. Ending a routine marks its entry dead, but the entry stays in routines_ until a hook
 * ends with Sweep, so loops survive routines that start or stop one another. Delayed calls live in
 * reusable slots ordered by a heap of due times, and a sequence number ties each heap item to one
 * use of its slot.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"

namespace ish {

// A coroutine that is still executing must not be destroyed, so running ones are passed over.
Scheduler::~Scheduler() {
  for (auto& e : routines_)
    if (e->top && !e->running) e->top.destroy();
}

// ---- routines ----------------------------------------------------------------------

RoutineId Scheduler::Start(Component& owner, Routine r, std::string name) {
  if (!r.valid()) return {};
  auto e = std::make_unique<RoutineEntry>();
  e->id = nextRoutineId_++;
  e->owner = &owner;
  e->ownerKey = &owner;
  e->name = std::move(name);
  e->top = r.release();
  e->function = e->top.promise().function;
  e->current = e->top;
  e->scheduler = this;
  e->top.promise().entry = e.get();
  RoutineEntry& ref = *e;
  routines_.push_back(std::move(e));
  RoutineId id{ref.id};
  if (capture_) {
    *capture_ = id;
    // Cleared before the first run, or a routine started from inside this one would overwrite the
    // id.
    capture_ = nullptr;
  }
  Resume(ref);  // runs synchronously up to its first wait
  // Started while its component is being destroyed: it never outlives the component.
  if (!ref.dead && engine_.IsDoomed(&owner)) Kill(ref);
  return id;
}

bool Scheduler::OwnerCallable(RoutineEntry& e) {
  Component* c = e.owner.get();
  if (c && !c->destroyAsked()) return true;
  Kill(e);
  return false;
}

void Scheduler::Resume(RoutineEntry& e) {
  e.wait = WaitKind::None;
  e.cond = nullptr;
  e.running = true;
  e.current.resume();
  e.running = false;
  // A routine that stopped itself was only marked, because it was running; this second Kill frees
  // it. A body that reached its end is freed here too.
  if (e.dead || e.top.done()) Kill(e);
}

void Scheduler::Kill(RoutineEntry& e) {
  e.dead = true;
  sweepNeeded_ = true;
  if (!e.running && e.top) {
    // The handle leaves the entry first, so destructors of the coroutine's locals cannot reach it
    // through top. An empty top also tells Sweep the entry may go.
    auto h = e.top;
    e.top = {};
    h.destroy();
  }
}

void Scheduler::Failed(RoutineEntry& e, const std::string& what) {
  Component* c = e.owner.get();
  engine_.log().Error("routine {}{}: stopped by an error: {}", c ? c->typeName() : std::string("?"),
                      e.name.empty() ? std::string() : "." + e.name, what);
  // Only marks, since the failing coroutine may be the one executing. The Kill that follows in
  // Resume or ResumeFrameWaits destroys it.
  e.dead = true;
}

void Scheduler::Stop(RoutineId id) {
  for (auto& e : routines_)
    if (e->id == id.value && !e->dead) Kill(*e);
}

namespace {
// "Routine Door::Blink(int)" -> "Blink"; clang already gives "Blink".
std::string_view ShortFunctionName(std::string_view f) {
  size_t paren = f.find('(');
  if (paren != std::string_view::npos) f = f.substr(0, paren);
  size_t cut = f.find_last_of(": ");
  return cut == std::string_view::npos ? f : f.substr(cut + 1);
}
}  // namespace

void Scheduler::StopByName(const Component& owner, const std::string& name) {
  for (auto& e : routines_) {
    if (e->ownerKey != &owner || e->dead) continue;
    // A name given to Start hides the function's own: Blink started as "door" answers to "door"
    // and not to "Blink".
    if (e->name == name || (e->name.empty() && ShortFunctionName(e->function) == name)) Kill(*e);
  }
}

void Scheduler::StopAll(const Component& owner) {
  for (auto& e : routines_)
    if (e->ownerKey == &owner && !e->dead) Kill(*e);
}

size_t Scheduler::RunningCount() const {
  size_t n = 0;
  for (auto& e : routines_) n += !e->dead;
  return n;
}

void Scheduler::SetWait(RoutineEntry& e, WaitKind kind, double seconds, std::function<bool()> cond) {
  const Time& t = engine_.time();
  e.wait = kind;
  // The moment the wait began, in the unit its hook compares: the frame index, replaced below by
  // the count of fixed steps or end-of-frame passes.
  e.frame = engine_.frameIndex();
  switch (kind) {
    case WaitKind::GameTime: e.until = t.time + seconds; break;
    case WaitKind::RealTime: e.until = t.unscaledTime + seconds; break;
    case WaitKind::FixedStep: e.frame = static_cast<int64_t>(fixedSteps_); break;
    case WaitKind::EndOfFrame: e.frame = static_cast<int64_t>(endPasses_); break;
    case WaitKind::Until: e.cond = std::move(cond); break;
    default: break;
  }
}

void Scheduler::ResumeFixedStepWaits() {
  // Raised before the loop, so a wait made during this pass is left for the next. When the count
  // goes from 4 to 5, a routine that waited at 4 resumes; if it waits again it records 5, and 5 <
  // 5 fails.
  ++fixedSteps_;
  // Resumed routines may add to routines_, which would invalidate iterators. Indexing up to the
  // old size also leaves the new ones out of this pass.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& e = *routines_[i];
    if (!e.dead && !e.running && e.wait == WaitKind::FixedStep && e.frame < static_cast<int64_t>(fixedSteps_) &&
        OwnerCallable(e))
      Resume(e);
  }
  Sweep();
}

void Scheduler::ResumeFrameWaits() {
  const Time& t = engine_.time();
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& e = *routines_[i];
    if (e.dead || e.running || e.frame >= engine_.frameIndex()) continue;  // never in the frame it waited
    if (!OwnerCallable(e)) continue;
    bool ready = false;
    switch (e.wait) {
      case WaitKind::NextFrame: ready = true; break;
      // The small allowance keeps rounding in the summed time from costing an extra frame.
      case WaitKind::GameTime: ready = t.time + 1e-9 >= e.until; break;
      case WaitKind::RealTime: ready = t.unscaledTime + 1e-9 >= e.until; break;
      case WaitKind::Until: {
        try {
          ready = !e.cond || e.cond();
        } catch (const std::exception& ex) {
          Failed(e, ex.what());
          Kill(e);
        }
        break;
      }
      default: break;
    }
    // The condition may have thrown, or stopped this very routine.
    if (ready && !e.dead) Resume(e);
  }
  Sweep();
}

void Scheduler::ResumeEndOfFrameWaits() {
  ++endPasses_;
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& e = *routines_[i];
    if (!e.dead && !e.running && e.wait == WaitKind::EndOfFrame && e.frame < static_cast<int64_t>(endPasses_) &&
        OwnerCallable(e))
      Resume(e);
  }
  Sweep();
}

void Scheduler::Sweep() {
  if (!sweepNeeded_) return;
  sweepNeeded_ = false;
  // An entry still executing is kept; Resume calls Kill on it afterwards, which asks for another
  // sweep.
  std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) { return e->dead && !e->running && !e->top; });
}

// ---- delayed calls -----------------------------------------------------------------

uint32_t Scheduler::AllocInvoke() {
  if (!freeInvokes_.empty()) {
    uint32_t s = freeInvokes_.back();
    freeInvokes_.pop_back();
    return s;
  }
  invokes_.push_back({});
  return static_cast<uint32_t>(invokes_.size() - 1);
}

void Scheduler::FreeInvoke(uint32_t slot) {
  InvokeEntry& e = invokes_[slot];
  auto it = byOwner_.find(e.ownerKey);
  if (it != byOwner_.end()) {
    auto& v = it->second;
    auto pos = std::find(v.begin(), v.end(), slot);
    if (pos != v.end()) {
      *pos = v.back();
      v.pop_back();
    }
    if (v.empty()) byOwner_.erase(it);
  }
  e.method = nullptr;
  e.ownerKey = nullptr;
  freeInvokes_.push_back(slot);
}

void Scheduler::Invoke(Component& owner, const MethodInfo& method, double delay, double repeat) {
  uint32_t slot = AllocInvoke();
  byOwner_[&owner].push_back(slot);
  InvokeEntry& e = invokes_[slot];
  e.owner = &owner;
  e.ownerKey = &owner;
  e.method = &method;
  e.due = engine_.time().time + std::max(0.0, delay);
  e.repeat = repeat;
  // Rising numbers make calls due at the same time run in the order they were scheduled.
  e.seq = ++seq_;
  e.dead = false;
  ++live_;
  heap_.push({e.due, e.seq, slot});
}

void Scheduler::CancelInvoke(const Component& owner, const std::string* name) {
  auto it = byOwner_.find(&owner);
  if (it == byOwner_.end()) return;
  for (uint32_t slot : it->second) {
    InvokeEntry& e = invokes_[slot];
    if (!e.dead && e.method && (!name || e.method->name == *name)) {
      // Only marked: a priority queue cannot drop an item from its middle, so RunDueInvokes frees
      // the slot when the item comes up at its due time.
      e.dead = true;
      --live_;
    }
  }
}

bool Scheduler::IsInvoking(const Component& owner, const std::string* name) const {
  auto it = byOwner_.find(&owner);
  if (it == byOwner_.end()) return false;
  for (uint32_t slot : it->second) {
    const InvokeEntry& e = invokes_[slot];
    if (!e.dead && e.method && (!name || e.method->name == *name)) return true;
  }
  return false;
}

void Scheduler::RunDueInvokes() {
  const double now = engine_.time().time;
  const uint64_t passSeq = seq_;  // calls scheduled during the pass wait for the next one
  std::vector<HeapItem> later;
  while (!heap_.empty() && heap_.top().due <= now + 1e-9) {
    HeapItem item = heap_.top();
    heap_.pop();
    InvokeEntry& e = invokes_[item.slot];
    if (e.seq != item.seq) continue;  // stale: slot reused
    if (e.dead) {
      FreeInvoke(item.slot);
      continue;
    }
    if (item.seq > passSeq) {
      // Set aside, because a due item pushed back now would come up again in this same loop.
      later.push_back(item);
      continue;
    }
    Component* c = e.owner.get();
    if (!c || c->destroyAsked()) {  // gone, or to be destroyed: it is called no more
      if (!e.dead) --live_;
      e.dead = true;
      FreeInvoke(item.slot);
      continue;
    }
    // Copied out because the call may schedule others and grow invokes_, after which e may dangle.
    const MethodInfo* m = e.method;
    bool repeating = e.repeat >= 0;
    if (!repeating) {
      // Ended before the call, so a cancel from inside it does not lower live_ twice.
      e.dead = true;
      --live_;
    }
    try {
      m->call(*c, Arg{});
    } catch (const std::exception& ex) {
      engine_.log().Error("Invoke: {}.{} failed: {}", c->typeName(), m->name, ex.what());
    }
    InvokeEntry& after = invokes_[item.slot];  // the vector may have grown
    if (!repeating) {
      if (after.seq == item.seq) FreeInvoke(item.slot);
    } else if (after.seq == item.seq && after.dead) {
      FreeInvoke(item.slot);  // cancelled inside its own call: nothing else holds the slot
    } else if (after.seq == item.seq && !after.dead) {
      // Keep the seq: a repeating call stays the same entry.
      after.due += std::max(after.repeat, 1e-4);
      // The next time counts from the last due time, not from now, which keeps the rhythm. Due 1.0
      // with repeat 0.5 at now 3.0 gives 1.5, still past, so it runs once in each following pass
      // until it has caught up.
      HeapItem next{after.due, after.seq, item.slot};
      if (after.due <= now + 1e-9) later.push_back(next);  // at most once per pass
      else heap_.push(next);
    }
  }
  for (auto& h : later) heap_.push(h);
}

void Scheduler::Forget(const Component& owner) {
  CancelInvoke(owner, nullptr);
  // A routine of this owner that is executing right now is marked, and freed once it suspends.
  StopAll(owner);
}

}  // namespace ish
