#pragma once
// How the stand-in networks answer, per ad-unit (or placement) id, with a default for every
// other id. Set from the command line and the console:
//   "unit=<id>|* fill=0|1 latency=<s> fail=<text> completion=completed|skipped|unknown
//    reports=<n> show=<s>"
// Read when a request is made (on the main thread) and kept with it.
#include <map>
#include <mutex>
#include <string>

#include "platform/ads/AdTypes.h"

namespace ish::ads {

struct UnitBehaviour {
  bool fill = true;                  ///< a load fills; false: it fails with failMessage
  std::string failMessage = "No fill";
  double latency = 0.5;              ///< seconds from a request to its event; default 0.5
  ShowCompletion completion = ShowCompletion::Completed;  ///< how a shown video ends
  int completionReports = 1;         ///< times a show reports its end (a flaky network: 2)
  double showSeconds = 5;            ///< seconds an ad stays on screen before it ends
};

class AdSettings {
 public:
  UnitBehaviour For(const std::string& unitId) const;
  UnitBehaviour Default() const;
  void Set(const std::string& unitId, const UnitBehaviour& b);  // "*" is the default
  // Applies one settings line (above); returns what was wrong, or "" when applied.
  std::string Apply(const std::string& line);
  // Every override and the default, one per line.
  std::string Describe() const;
  // The secondary network runs on this platform; default true.
  bool secondarySupported() const;
  void SetSecondarySupported(bool on);

 private:
  mutable std::mutex mutex_;
  UnitBehaviour default_;
  std::map<std::string, UnitBehaviour> units_;
  bool secondarySupported_ = true;
};

std::string Describe(const UnitBehaviour& b);

}  // namespace ish::ads
