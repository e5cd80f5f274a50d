#pragma once
// The secondary ad network stand-in: placements loaded and shown by id, with listeners the
// network calls on its own thread, and privacy metadata. A shown placement reports its end
// after its show time, or at once as skipped when the player closes (or skips) it once the
// button is shown.
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/ads/AdNetworkCore.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/FullScreenShow.h"

namespace ish::ads {

class SecondaryInitListener {
 public:
  virtual ~SecondaryInitListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(InitError error, const std::string& message) = 0;
};

class SecondaryLoadListener {
 public:
  virtual ~SecondaryLoadListener() = default;
  virtual void OnAdLoaded(const std::string& placementId) = 0;
  virtual void OnAdFailedToLoad(const std::string& placementId, LoadError error, const std::string& message) = 0;
};

class SecondaryShowListener {
 public:
  virtual ~SecondaryShowListener() = default;
  virtual void OnShowFailure(const std::string& placementId, ShowError error, const std::string& message) = 0;
  virtual void OnShowStart(const std::string& placementId) = 0;
  virtual void OnShowClick(const std::string& placementId) = 0;
  virtual void OnShowComplete(const std::string& placementId, ShowCompletion state) = 0;
};

// A metadata object of one category ("gdpr", "privacy") with string entries.
struct SecondaryMetaData {
  std::string category;
  std::map<std::string, std::string> entries;
  void Set(const std::string& key, const std::string& value) { entries[key] = value; }
};

class SecondaryNetwork {
 public:
  explicit SecondaryNetwork(std::shared_ptr<NetworkCore> core);

  bool isSupported() const;
  // True once an initialisation has completed.
  bool isInitialized() const;
  // A second call while one is under way or done is ignored, as the network does.
  void Initialize(const std::string& gameId, bool testMode, std::shared_ptr<SecondaryInitListener> listener);
  void Load(const std::string& placementId, std::shared_ptr<SecondaryLoadListener> listener);
  void Show(const std::string& placementId, std::shared_ptr<SecondaryShowListener> listener);
  void SetMetaData(const SecondaryMetaData& meta);

  std::vector<SecondaryMetaData> metaData() const;
  bool testMode() const;
  bool IsReady(const std::string& placementId) const;
  // The placement's showing now, or null.
  std::shared_ptr<const FullScreenShow> show(const std::string& placementId) const;
  // The player closes (an interstitial) or skips (a video) the placement on screen: it reports
  // "skipped" once and its timed end is dropped. False while no button is shown.
  bool Close(const std::string& placementId);
  // Placements on screen now.
  std::vector<std::string> ShowingPlacements() const;
  NetworkCore& core() { return *core_; }

 private:
  std::shared_ptr<NetworkCore> core_;
  mutable std::mutex mutex_;
  bool initStarted_ = false, initialized_ = false, testMode_ = false;
  std::set<std::string> ready_;  // loaded placements
  std::vector<SecondaryMetaData> meta_;
  struct Showing {
    std::shared_ptr<FullScreenShow> show;
    std::shared_ptr<SecondaryShowListener> listener;
  };
  std::map<std::string, Showing> shows_;  // placement -> its last showing
};

}  // namespace ish::ads
