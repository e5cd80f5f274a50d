/*
 * Turns ad requests into delayed, recorded events. Request writes to the ledger at once, while
 * Later and LaterIf queue work that writes its own record on the delivery thread just before
 * calling back. AnswerLoad joins the two. Cores built on the same AdShared write to one ledger,
 * which has its own mutex.
 */
#include "platform/ads/AdNetworkCore.h"

namespace ish::ads {

void AdLedger::Add(AdRecord r) {
  std::lock_guard lock(mutex_);
  records_.push_back(std::move(r));
}

std::vector<AdRecord> AdLedger::All() const {
  std::lock_guard lock(mutex_);
  return records_;
}

std::vector<AdRecord> AdLedger::Find(const std::string& what, const std::string& unit) const {
  std::lock_guard lock(mutex_);
  std::vector<AdRecord> out;
  for (auto& r : records_)
    if (r.what == what && (unit.empty() || r.unit == unit)) out.push_back(r);
  return out;
}

void AdLedger::Clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

void NetworkCore::Request(const std::string& what, const std::string& unit) {
  shared_->ledger.Add({delivery_.Now(), name_, what, unit});
}

void NetworkCore::Later(double delay, std::string what, std::string unit, std::function<void()> fn) {
  // Worked out here so that the record bears the time the event was due, not when the thread
  // reached it; a negative delay counts as 0.
  double due = delivery_.Now() + (delay > 0 ? delay : 0);
  delivery_.Schedule(delay, [this, due, what = std::move(what), unit = std::move(unit), fn = std::move(fn)] {
    shared_->ledger.Add({due, name_, what, unit});
    fn();
  });
}

void NetworkCore::LaterIf(double delay, std::string what, std::string unit, std::function<bool()> due,
                          std::function<void()> fn) {
  const double at = delivery_.Now() + (delay > 0 ? delay : 0);
  delivery_.Schedule(delay, [this, at, what = std::move(what), unit = std::move(unit), due = std::move(due), fn = std::move(fn)] {
    // Asked on the network thread at the due time; a false answer leaves neither record nor
    // callback, and an empty `due` counts as yes.
    if (due && !due()) return;
    shared_->ledger.Add({at, name_, what, unit});
    fn();
  });
}

void NetworkCore::AnswerLoad(const std::string& kind, const std::string& unit, std::function<void()> filled,
                             std::function<void(const std::string&)> failed) {
  Request(kind + ".load", unit);
  // Settings and reachability are read now, so changing them during the latency does not alter
  // this answer.
  UnitBehaviour b = For(unit);
  bool online = reachable();
  if (online && b.fill) {
    Later(b.latency, kind + ".loaded", unit, std::move(filled));
  } else {
    std::string msg = online ? b.failMessage : "Network error";
    Later(b.latency, kind + ".failed", unit, [failed = std::move(failed), msg] { failed(msg); });
  }
}

}  // namespace ish::ads
