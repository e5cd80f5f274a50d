/*
 * Keeps all lines in one list under a mutex, so several threads may write. Draining only advances
 * an index, so Lines and ErrorCount still cover drained lines.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace ish {

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string text) {
  std::lock_guard lock(mutex_);
  if (echo_) std::fprintf(stderr, "[%s] %s\n", ToString(level), text.c_str());
  all_.push_back({level, std::move(text)});
}

std::vector<LogLine> Log::Drain() {
  std::lock_guard lock(mutex_);
  // With five lines and drained_ at 3, this copies the last two; the next drain starts at 5.
  std::vector<LogLine> out(all_.begin() + static_cast<long>(drained_), all_.end());
  drained_ = all_.size();
  return out;
}

std::vector<LogLine> Log::Lines() const {
  std::lock_guard lock(mutex_);
  return all_;
}

size_t Log::ErrorCount() const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (auto& l : all_) n += l.level == LogLevel::Error;
  return n;
}

}  // namespace ish
