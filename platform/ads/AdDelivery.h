#pragma once
// A network's own event thread. Events are queued with a due time and run on that thread,
// as a real SDK raises its callbacks. Two clocks:
//  - Simulated: due times are on a clock the owner reads (the engine's real time); nothing is
//    delivered until AdvanceTo, which hands every due event to the thread and returns once
//    they ran, so tests are deterministic and never sleep.
//  - RealThread: due times are wall-clock seconds; the thread delivers on its own.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace ish::ads {

enum class DeliveryMode { Simulated, RealThread };

class AdDelivery {
 public:
  // `clock` gives the simulated time (read on the requesting thread only); unused in real mode.
  AdDelivery(DeliveryMode mode, std::function<double()> clock);
  ~AdDelivery();
  AdDelivery(const AdDelivery&) = delete;
  AdDelivery& operator=(const AdDelivery&) = delete;

  DeliveryMode mode() const { return mode_; }
  // Seconds on this network's clock.
  double Now() const;
  // Queues `fn` to run on the network thread `delay` seconds from now. Any thread.
  void Schedule(double delay, std::function<void()> fn);
  // Simulated: runs everything due by `t` (and what those events queue for no later than `t`)
  // on the network thread; returns when done. Real mode: nothing.
  void AdvanceTo(double t);
  // Returns once every queued event that is due has run (real mode: every queued event).
  void Drain();
  size_t Pending() const;
  // Stops the thread; queued events are dropped. Called by the destructor.
  void Shutdown();

 private:
  void Run();
  bool HasDueLocked(double now) const;
  double WallNow() const;

  DeliveryMode mode_;
  std::function<double()> clock_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // the thread
  std::condition_variable idle_;  // drainers
  std::multimap<std::pair<double, uint64_t>, std::function<void()>> queue_;
  uint64_t seq_ = 0;
  double target_ = 0;  // simulated: deliver up to here
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace ish::ads
