#pragma once
// Delayed calls by name and waiting routines. Owned by the Engine; components use the
// wrappers on Component.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace ish {

class Component;
class Engine;
struct MethodInfo;

struct RoutineEntry {
  uint64_t id = 0;
  Ref<Component> owner;
  const Component* ownerKey = nullptr;  // identity, valid as long as the entry lives
  std::string name;
  const char* function = "";  // the routine's own function, for stopping by name
  Routine::Handle top;
  std::coroutine_handle<> current;
  WaitKind wait = WaitKind::None;
  double until = 0;
  int64_t frame = 0;
  std::function<bool()> cond;
  bool running = false;
  bool dead = false;
  Scheduler* scheduler = nullptr;
};

class Scheduler {
 public:
  explicit Scheduler(Engine& e) : engine_(e) {}
  ~Scheduler();

  // ---- routines ----
  RoutineId Start(Component& owner, Routine r, std::string name = {});
  void Stop(RoutineId id);
  void StopByName(const Component& owner, const std::string& name);
  void StopAll(const Component& owner);
  size_t RunningCount() const;
  // Frame hooks.
  void ResumeFixedStepWaits();
  void ResumeFrameWaits();  // next frame, game seconds, real seconds, until
  void ResumeEndOfFrameWaits();
  // Called by the awaiters.
  void SetWait(RoutineEntry& e, WaitKind kind, double seconds, std::function<bool()> cond);
  void Failed(RoutineEntry& e, const std::string& what);

  // ---- delayed calls ----
  void Invoke(Component& owner, const MethodInfo& method, double delay, double repeat);
  void CancelInvoke(const Component& owner, const std::string* name);
  bool IsInvoking(const Component& owner, const std::string* name) const;
  void RunDueInvokes();
  size_t PendingInvokes() const { return live_; }
  // Slots held by delayed calls, live or waiting to be reused by the pass.
  size_t InvokeSlotsInUse() const { return invokes_.size() - freeInvokes_.size(); }
  // The next routine started writes its id here (a start by name learns what it started).
  void CaptureNextStart(RoutineId* out) { capture_ = out; }

  // A component is going away: its routines stop and its delayed calls end.
  void Forget(const Component& owner);

 private:
  struct InvokeEntry {
    Ref<Component> owner;
    const Component* ownerKey = nullptr;
    const MethodInfo* method = nullptr;
    double due = 0;
    double repeat = -1;
    uint64_t seq = 0;
    bool dead = false;
  };
  struct HeapItem {
    double due;
    uint64_t seq;
    uint32_t slot;
    bool operator>(const HeapItem& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };

  void Resume(RoutineEntry& e);
  // False (and the routine ends) when its component is gone or is to be destroyed.
  bool OwnerCallable(RoutineEntry& e);
  void Kill(RoutineEntry& e);
  void Sweep();
  uint32_t AllocInvoke();
  void FreeInvoke(uint32_t slot);

  Engine& engine_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  uint64_t nextRoutineId_ = 1;
  RoutineId* capture_ = nullptr;
  bool sweepNeeded_ = false;
  uint64_t fixedSteps_ = 0;
  uint64_t endPasses_ = 0;

  std::vector<InvokeEntry> invokes_;
  std::vector<uint32_t> freeInvokes_;
  // Each owner's live slots, so cancelling one component's calls does not scan them all.
  std::unordered_map<const Component*, std::vector<uint32_t>> byOwner_;
  std::priority_queue<HeapItem, std::vector<HeapItem>, std::greater<HeapItem>> heap_;
  uint64_t seq_ = 0;
  size_t live_ = 0;
};

}  // namespace ish
