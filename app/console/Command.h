#pragma once
// The console's command table. Each group of commands lives in a file of its own and
// registers itself at start-up:
//
//   namespace ish::console {
//   namespace {
//   Reply Ping(Session& s, const Args& a) { return Reply::Ok({{"pong", a.size()}}); }
//   const Registrar kPing{{.name = "ping", .usage = "ping [ANY...]", .summary = "answers pong",
//                          .minArgs = 0, .maxArgs = kAnyCount, .run = Ping}};
//   }  // namespace
//   }  // namespace ish::console
//
// The table checks the argument count before `run` is called; `run` answers with
// Reply::Ok(fields) or Reply::Fail(text) and never needs to throw.
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/console/Tokenizer.h"

namespace ish::console {

using Json = nlohmann::json;
class Session;

struct Reply {
  bool ok = true;
  Json fields = Json::object();  ///< merged into the answer after "ok"
  std::string error;

  static Reply Ok(Json fields = Json::object()) { return {true, std::move(fields), {}}; }
  static Reply Fail(std::string error) { return {false, Json::object(), std::move(error)}; }
};

// The tokens after the command name.
class Args {
 public:
  Args(const std::string& line, std::vector<Token> tokens) : line_(line), tokens_(std::move(tokens)) {}
  size_t size() const { return tokens_.size(); }
  const std::string& operator[](size_t i) const { return tokens_[i].text; }
  const Token& token(size_t i) const { return tokens_[i]; }
  // The raw text from token `i` to the end of the line (for values that hold blanks).
  std::string RawFrom(size_t i) const;

 private:
  const std::string& line_;
  std::vector<Token> tokens_;
};

inline constexpr size_t kAnyCount = std::numeric_limits<size_t>::max();

struct Command {
  std::string name;
  std::string usage;    ///< "step [N]"
  std::string summary;  ///< one line for `help`
  size_t minArgs = 0;
  size_t maxArgs = 0;
  std::function<Reply(Session&, const Args&)> run;
};

class CommandTable {
 public:
  static CommandTable& Get();
  // False when the name is taken: the first command keeps it and the clash is recorded.
  bool Add(Command c);
  const Command* Find(const std::string& name) const;
  std::vector<const Command*> All() const;  // by name
  const std::vector<std::string>& clashes() const { return clashes_; }

 private:
  std::map<std::string, Command> commands_;
  std::vector<std::string> clashes_;
};

struct Registrar {
  explicit Registrar(Command c) { CommandTable::Get().Add(std::move(c)); }
};

}  // namespace ish::console
