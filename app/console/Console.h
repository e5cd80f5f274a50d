#pragma once
// The automation console: one command per line in, one JSON line out per command
// (docs/console.md). A bad command is answered with {"ok":false,"error":...}, never a crash.
#include <iosfwd>
#include <optional>
#include <string>

#include "app/console/Session.h"

namespace ish::console {

class Console {
 public:
  explicit Console(Host& host) : session_(host) {}

  // The answer to one line; nothing for a blank line or a # comment.
  std::optional<std::string> Execute(const std::string& line);
  // Reads lines until `quit` or the end of the input. Returns the exit status.
  int Run(std::istream& in, std::ostream& out);
  bool quitting() const { return session_.quitting(); }

 private:
  Session session_;
};

// Writes an answer as one line; text that is not UTF-8 is replaced rather than refused.
std::string AnswerLine(const Reply& r);

}  // namespace ish::console
