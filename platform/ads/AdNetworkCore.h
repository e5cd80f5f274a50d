#pragma once
// What a network stand-in and every object it made share: its event thread, the settings,
// the device's reachability, and a ledger of requests and events for tests and the console.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ads/AdDelivery.h"
#include "platform/ads/AdSettings.h"

namespace ish::ads {

struct AdRecord {
  double time = 0;      ///< seconds on the network's clock
  std::string network;  ///< "primary" or "secondary"
  std::string what;     ///< "init", "banner.make", "banner.load", "banner.loaded", ...
  std::string unit;
};

class AdLedger {
 public:
  void Add(AdRecord r);
  std::vector<AdRecord> All() const;
  // Records of `what` (and of `unit` when given).
  std::vector<AdRecord> Find(const std::string& what, const std::string& unit = {}) const;
  size_t Count(const std::string& what, const std::string& unit = {}) const { return Find(what, unit).size(); }
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<AdRecord> records_;
};

struct AdShared {
  AdSettings settings;
  AdLedger ledger;
  std::atomic<bool> reachable{true};
};

class NetworkCore {
 public:
  NetworkCore(std::string name, std::shared_ptr<AdShared> shared, DeliveryMode mode, std::function<double()> clock)
      : name_(std::move(name)), shared_(std::move(shared)), delivery_(mode, std::move(clock)) {}

  const std::string& name() const { return name_; }
  AdShared& shared() { return *shared_; }
  AdDelivery& delivery() { return delivery_; }
  bool reachable() const { return shared_->reachable.load(); }
  UnitBehaviour For(const std::string& unit) const { return shared_->settings.For(unit); }
  // A request, stamped now (main thread).
  void Request(const std::string& what, const std::string& unit);
  // Runs `fn` on the network thread after `delay`, recording the event as it is raised.
  void Later(double delay, std::string what, std::string unit, std::function<void()> fn);
  // As Later, but when it falls due the event is raised (and recorded) only if `due` says so
  // (a show's timed end after the player closed it is dropped).
  void LaterIf(double delay, std::string what, std::string unit, std::function<bool()> due, std::function<void()> fn);
  // Answers a load of `unit` after its latency on the network thread: `filled` when it fills,
  // else `failed` with the reason ("Network error" while the device is offline).
  void AnswerLoad(const std::string& kind, const std::string& unit, std::function<void()> filled,
                  std::function<void(const std::string&)> failed);

 private:
  std::string name_;
  std::shared_ptr<AdShared> shared_;
  AdDelivery delivery_;
};

}  // namespace ish::ads
