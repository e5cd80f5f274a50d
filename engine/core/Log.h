#pragma once
// The platform log. Lines are kept for the console's `log` command and echoed to stderr
// unless muted. Lines start with the operation's name where one applies.
#include <fmt/format.h>

#include <mutex>
#include <string>
#include <vector>

namespace ish {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  void Write(LogLevel level, std::string text);
  template <class... A>
  void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
  template <class... A>
  void Warn(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...)); }
  template <class... A>
  void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

  // Lines since the last drain.
  std::vector<LogLine> Drain();
  // Every line so far (tests read it without draining).
  std::vector<LogLine> Lines() const;
  size_t ErrorCount() const;
  void SetEcho(bool echo) { echo_ = echo; }

 private:
  mutable std::mutex mutex_;  // ad-network threads may log
  std::vector<LogLine> all_;
  size_t drained_ = 0;
  bool echo_ = true;
};

const char* ToString(LogLevel level);

}  // namespace ish
