/*
 * Keeps the console commands by name in one shared table and recovers raw argument text from a
 * line.
 */
#include "app/console/Command.h"

namespace ish::console {

// Cuts from the token's start to the last non-blank character, so blanks between later tokens stay
// as typed.
std::string Args::RawFrom(size_t i) const {
  if (i >= tokens_.size()) return {};
  size_t end = line_.find_last_not_of(" \t\r\n");
  return line_.substr(tokens_[i].begin, end + 1 - tokens_[i].begin);
}

// Built on first use, so registrars that run before main can call it in any order.
CommandTable& CommandTable::Get() {
  static CommandTable table;
  return table;
}

bool CommandTable::Add(Command c) {
  std::string name = c.name;
  if (!commands_.emplace(name, std::move(c)).second) {
    clashes_.push_back(name);
    return false;
  }
  return true;
}

const Command* CommandTable::Find(const std::string& name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

std::vector<const Command*> CommandTable::All() const {
  std::vector<const Command*> out;
  for (auto& [name, c] : commands_) out.push_back(&c);
  return out;
}

}  // namespace ish::console
