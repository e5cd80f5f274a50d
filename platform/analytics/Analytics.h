#pragma once
// Analytics stand-in: progression events (a status and a text). Each event is kept for the
// console's `events` command and appended as one JSON line to events.jsonl in the data dir.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Module.h"

namespace ish {

class Engine;

struct ProgressionEvent {
  std::string status;  ///< "start", "complete", ...
  std::string text;
};

class Analytics : public Module {
 public:
  // Empty dir: events are kept in memory only.
  explicit Analytics(std::filesystem::path dir);

  void SendProgression(const std::string& status, const std::string& text);
  const std::vector<ProgressionEvent>& Events() const { return events_; }
  // Events since the last drain.
  std::vector<ProgressionEvent> Drain();
  const std::filesystem::path& file() const { return file_; }

  static Analytics* Of(Engine& e);
  // Sends through the engine's analytics module; a missing module is a logged error.
  static void Progression(Engine& e, const std::string& status, const std::string& text);

 private:
  std::filesystem::path file_;
  std::vector<ProgressionEvent> events_;
  size_t drained_ = 0;
  bool writeFailed_ = false;
};

}  // namespace ish
