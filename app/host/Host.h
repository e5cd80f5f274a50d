#pragma once
// One running game without a window: the engine with its modules, the scene data and the
// save folder. The console, `run` and `validate` each start from one.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"

namespace ish {

class Prefs;
class Analytics;
class ToastSink;

struct HostOptions {
  std::filesystem::path saveDir;  ///< stored settings and events.jsonl; empty: kept in memory
  std::filesystem::path assets;   ///< holds scenes/ and templates/; empty: DefaultDataRoot()
  uint64_t seed = 1;
  float frameDt = 1.0f / 60.0f;   ///< real seconds per frame
  bool echoLog = false;           ///< copy log lines to stderr
};

// $XDG_DATA_HOME/ironshift, else ~/.local/share/ironshift, else ./ironshift-data.
std::filesystem::path DefaultSaveDir();

class Host {
 public:
  explicit Host(HostOptions options);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  Engine& engine() { return engine_; }
  DataStore& store() { return store_; }
  Prefs& prefs() { return *prefs_; }
  Analytics& analytics() { return *analytics_; }
  ToastSink& toasts() { return *toasts_; }
  const HostOptions& options() const { return options_; }

  // What went wrong while starting (an unreadable build list); empty when nothing did.
  const std::string& startupError() const { return startupError_; }
  // Every scene load that failed so far, with its error.
  const std::vector<std::string>& failedLoads() const { return failedLoads_; }

 private:
  HostOptions options_;
  Engine engine_;
  DataStore store_;
  Prefs* prefs_ = nullptr;
  Analytics* analytics_ = nullptr;
  ToastSink* toasts_ = nullptr;
  std::string startupError_;
  std::vector<std::string> failedLoads_;
};

}  // namespace ish
