/*
 * Turns text commands into one-line JSON answers. Run reads lines and hands each to Execute, which
 * drops blank and comment lines and sends the others through Dispatch: split into tokens, look up
 * the command, check the argument count, run it on the shared session. Whatever fails on that path
 * becomes a failed Reply, and AnswerLine prints both outcomes.
 */
#include "app/console/Console.h"

#include <exception>
#include <istream>
#include <ostream>

namespace ish::console {

std::string AnswerLine(const Reply& r) {
  nlohmann::ordered_json j;  // "ok" leads every answer
  j["ok"] = r.ok;
  if (!r.ok) j["error"] = r.error;
  else
    for (auto& [k, v] : r.fields.items()) j[k] = v;
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace {
std::string Plural(size_t n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

std::string CountText(const Command& c) {
  if (c.minArgs == c.maxArgs) return Plural(c.minArgs, "argument");
  if (c.maxArgs == kAnyCount) return "at least " + Plural(c.minArgs, "argument");
  return std::to_string(c.minArgs) + " to " + Plural(c.maxArgs, "argument");
}

Reply Dispatch(Session& s, const std::string& line) {
  std::vector<Token> tokens;
  std::string err;
  if (!Tokenize(line, tokens, err)) return Reply::Fail(err);
  // front() needs at least one token; Execute ensures it by returning early on blank lines.
  const std::string name = tokens.front().text;
  const Command* c = CommandTable::Get().Find(name);
  if (!c) return Reply::Fail("unknown command \"" + name + "\" (help lists them)");
  // With the name removed, only the arguments count against minArgs and maxArgs.
  tokens.erase(tokens.begin());
  Args args(line, std::move(tokens));
  if (args.size() < c->minArgs || args.size() > c->maxArgs)
    return Reply::Fail(name + " takes " + CountText(*c) + ": " + c->usage);
  try {
    return c->run(s, args);
  } catch (const std::exception& e) {
    return Reply::Fail(name + ": " + e.what());
  } catch (...) {
    return Reply::Fail(name + ": failed");
  }
}
}  // namespace

std::optional<std::string> Console::Execute(const std::string& line) {
  size_t first = line.find_first_not_of(" \t\r\n");
  if (first == std::string::npos || line[first] == '#') return std::nullopt;
  return AnswerLine(Dispatch(session_, line));
}

int Console::Run(std::istream& in, std::ostream& out) {
  std::string line;
  while (!session_.quitting() && std::getline(in, line)) {
    // Flushing after each answer lets a driver on a pipe wait for it before sending the next
    // command.
    if (std::optional<std::string> answer = Execute(line)) out << *answer << '\n' << std::flush;
  }
  return 0;
}

}  // namespace ish::console
