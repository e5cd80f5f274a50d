/*
 * Builds both networks over one shared state, with a core and a delivery thread for each. The
 * engine constructor first delegates to the clock constructor, then applies the environment's
 * settings, so they are in place before a caller can make a request. EndFrame moves both
 * deliveries up to the engine's unscaled time, and the mutex-guarded live list lets Current find
 * the newest instance.
 */
#include "platform/ads/AdNetworks.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <mutex>
#include <vector>

#include "engine/core/Engine.h"

namespace ish::ads {

namespace {
std::mutex liveMutex;
std::vector<AdNetworks*> live;  // newest last
}  // namespace

AdNetworks::AdNetworks(Engine& engine, DeliveryMode mode)
    : AdNetworks([&engine] { return engine.time().unscaledTime; }, mode) {
  // From the command line: ISH_ADS="unit=* fill=0; unit=ban-1 latency=3", ISH_NET=off.
  if (const char* lines = std::getenv("ISH_ADS")) {
    std::string all = lines;
    size_t from = 0;
    // Splits at semicolons and skips blank pieces, so a trailing one does no harm. Order matters:
    // with "unit=* fill=0; unit=ban-1 latency=3", ban-1 starts from the default just set and so
    // gets fill=0 as well as latency 3.
    while (from <= all.size()) {
      size_t end = all.find(';', from);
      std::string line = all.substr(from, end == std::string::npos ? std::string::npos : end - from);
      if (line.find_first_not_of(" \t") != std::string::npos) {
        std::string err = settings().Apply(line);
        if (!err.empty()) engine.log().Error("ISH_ADS: {} ({})", err, line);
      }
      if (end == std::string::npos) break;
      from = end + 1;
    }
  }
  if (const char* net = std::getenv("ISH_NET")) SetReachable(std::string(net) != "off");
}

AdNetworks::AdNetworks(std::function<double()> clock, DeliveryMode mode)
    : mode_(mode), shared_(std::make_shared<AdShared>()) {
  primaryCore_ = std::make_shared<NetworkCore>("primary", shared_, mode, clock);
  secondaryCore_ = std::make_shared<NetworkCore>("secondary", shared_, mode, clock);
  primary_ = std::make_unique<PrimaryNetwork>(primaryCore_);
  secondary_ = std::make_unique<SecondaryNetwork>(secondaryCore_);
  std::lock_guard lock(liveMutex);
  live.push_back(this);
}

AdNetworks::~AdNetworks() {
  // Stop the threads first: queued events refer to the networks about to go.
  primaryCore_->delivery().Shutdown();
  secondaryCore_->delivery().Shutdown();
  std::lock_guard lock(liveMutex);
  // Erased by value, not popped from the end, since instances need not be destroyed in the reverse
  // order of their making.
  std::erase(live, this);
}

AdNetworks& AdNetworks::Of(Engine& e) {
  if (AdNetworks* n = e.GetModule<AdNetworks>()) return *n;
  return e.AddModule<AdNetworks>(e);
}

AdNetworks* AdNetworks::Current() {
  std::lock_guard lock(liveMutex);
  return live.empty() ? nullptr : live.back();
}

void AdNetworks::Drain() {
  primaryCore_->delivery().Drain();
  secondaryCore_->delivery().Drain();
}

void AdNetworks::EndFrame(Engine& e) {
  if (mode_ != DeliveryMode::Simulated) return;
  double now = e.time().unscaledTime;
  primaryCore_->delivery().AdvanceTo(now);
  secondaryCore_->delivery().AdvanceTo(now);
}

}  // namespace ish::ads
