#pragma once
// Both ad networks of the device, their settings and the device's reachability, as one
// engine module. Each network delivers its events on a thread of its own. In the simulated
// mode (the default, and what tests use) their clock is the engine's real time and events
// fall due at the end of each frame; the game sees them at the start of the next.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Module.h"
#include "platform/ads/AdNetworkCore.h"
#include "platform/ads/PrimaryNetwork.h"
#include "platform/ads/SecondaryNetwork.h"

namespace ish {
class Engine;
}

namespace ish::ads {

class AdNetworks : public Module {
 public:
  // Reads ISH_ADS (settings lines, separated by ";") and ISH_NET ("off": unreachable).
  explicit AdNetworks(Engine& engine, DeliveryMode mode = DeliveryMode::Simulated);
  // Without an engine (platform tests): `clock` gives the simulated time.
  AdNetworks(std::function<double()> clock, DeliveryMode mode);
  ~AdNetworks() override;
  AdNetworks(const AdNetworks&) = delete;

  // The engine's networks, made at the first use.
  static AdNetworks& Of(Engine& e);
  // The newest live networks, for helpers that have no engine; null when none.
  static AdNetworks* Current();

  PrimaryNetwork& primary() { return *primary_; }
  SecondaryNetwork& secondary() { return *secondary_; }
  AdSettings& settings() { return shared_->settings; }
  AdLedger& ledger() { return shared_->ledger; }
  DeliveryMode mode() const { return mode_; }

  // The device has internet over carrier data or a local network.
  bool reachable() const { return shared_->reachable.load(); }
  void SetReachable(bool on) { shared_->reachable.store(on); }

  // Runs, on the networks' threads, every event due by now and returns when they are done.
  void Drain();
  void EndFrame(Engine& e) override;

 private:
  DeliveryMode mode_;
  std::shared_ptr<AdShared> shared_;
  std::shared_ptr<NetworkCore> primaryCore_, secondaryCore_;
  std::unique_ptr<PrimaryNetwork> primary_;
  std::unique_ptr<SecondaryNetwork> secondary_;
};

}  // namespace ish::ads
