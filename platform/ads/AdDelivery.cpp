/*
 * Runs queued callbacks one at a time on a single thread, in order of due time. Schedule adds an
 * entry and wakes Run, which takes the first one that is due and calls it; AdvanceTo and Drain
 * wait on idle_ until Run has caught up. The queue, target_, busy_ and stop_ are guarded by
 * mutex_.
 */
#include "platform/ads/AdDelivery.h"

namespace ish::ads {

AdDelivery::AdDelivery(DeliveryMode mode, std::function<double()> clock)
    : mode_(mode), clock_(std::move(clock)) {
  thread_ = std::thread([this] { Run(); });
}

AdDelivery::~AdDelivery() { Shutdown(); }

void AdDelivery::Shutdown() {
  {
    std::lock_guard lock(mutex_);
    // A repeat call, such as the destructor's after an explicit Shutdown, finds the thread already
    // joined and returns.
    if (stop_ && !thread_.joinable()) return;
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  idle_.notify_all();
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

double AdDelivery::WallNow() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

double AdDelivery::Now() const {
  if (mode_ == DeliveryMode::RealThread) return WallNow();
  return clock_ ? clock_() : 0.0;
}

void AdDelivery::Schedule(double delay, std::function<void()> fn) {
  double due = Now() + (delay > 0 ? delay : 0);
  {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    // The sequence number breaks ties, so events due at the same time run in the order queued:
    // (2.0, 4) before (2.0, 5).
    queue_.emplace(std::make_pair(due, seq_++), std::move(fn));
  }
  wake_.notify_all();
}

bool AdDelivery::HasDueLocked(double now) const {
  return !queue_.empty() && queue_.begin()->first.first <= now;
}

void AdDelivery::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stop_) return;
    double now = mode_ == DeliveryMode::RealThread ? WallNow() : target_;
    if (HasDueLocked(now)) {
      auto it = queue_.begin();
      std::function<void()> fn = std::move(it->second);
      queue_.erase(it);
      busy_ = true;
      // The callback runs unlocked so that it can call Schedule itself without deadlocking; busy_
      // tells waiters that work goes on even if the queue looks empty.
      lock.unlock();
      fn();
      lock.lock();
      busy_ = false;
      idle_.notify_all();
      continue;
    }
    idle_.notify_all();
    if (mode_ == DeliveryMode::RealThread && !queue_.empty()) {
      auto wait = std::chrono::duration<double>(queue_.begin()->first.first - now);
      wake_.wait_for(lock, wait);
    } else {
      wake_.wait(lock);
    }
  }
}

void AdDelivery::AdvanceTo(double t) {
  if (mode_ != DeliveryMode::Simulated) return;
  std::unique_lock lock(mutex_);
  // The target only moves forward: if it is 3, a call with 2 leaves it at 3.
  if (t > target_) target_ = t;
  // Nothing due and nothing running: the thread sleeps on (this is every frame of a game).
  if (stop_ || (!busy_ && !HasDueLocked(target_))) return;
  wake_.notify_all();
  idle_.wait(lock, [&] { return stop_ || (!busy_ && !HasDueLocked(target_)); });
}

void AdDelivery::Drain() {
  if (mode_ == DeliveryMode::Simulated) {
    AdvanceTo(Now());
    return;
  }
  std::unique_lock lock(mutex_);
  wake_.notify_all();
  idle_.wait(lock, [&] { return stop_ || (!busy_ && queue_.empty()); });
}

size_t AdDelivery::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace ish::ads
