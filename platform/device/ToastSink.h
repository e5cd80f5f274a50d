#pragma once
// Where toasts go on the desktop and in tests: a queue the console's `toasts` command drains.
// Toasts may be posted from any thread (ad-network callbacks), so the queue is locked.
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Module.h"

namespace ish {

class Engine;
class Log;

struct Toast {
  std::string text;
  bool isLong = false;  ///< long or short display time
};

class ToastSink : public Module {
 public:
  // The newest live sink becomes the current one, for static helpers that have no engine.
  // With a log, every toast is also written there: off the phone a toast is a log line.
  explicit ToastSink(Log* log = nullptr);
  ~ToastSink() override;
  ToastSink(const ToastSink&) = delete;

  void Push(std::string text, bool isLong);
  // Toasts since the last drain.
  std::vector<Toast> Drain();
  // Every toast so far.
  std::vector<Toast> All() const;

  static ToastSink* Of(Engine& e);
  // The sink of the running game, or null when none exists.
  static ToastSink* Current();
  // Pushes to the current sink, safe against it going away meanwhile. False when there is
  // none (the caller logs the text instead).
  static bool PushToCurrent(std::string text, bool isLong);

 private:
  Log* log_ = nullptr;
  mutable std::mutex mutex_;
  std::vector<Toast> all_;
  size_t drained_ = 0;
};

}  // namespace ish
