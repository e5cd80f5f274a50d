#pragma once
// URL opening stand-in: store pages and the maker's page. An address is checked (a known
// scheme; only characters an address may hold: no blanks, controls, shell-only punctuation,
// direction overrides or invisible marks) and recorded; it is never handed to a shell or
// a command line, so no address can change what runs.
#include <string>
#include <vector>

#include "engine/core/Module.h"

namespace ish {

class Engine;

class UrlOpener : public Module {
 public:
  UrlOpener() = default;

  // True when the address was accepted and opened; false (and logged) when refused.
  bool Open(const std::string& url);
  const std::vector<std::string>& opened() const { return opened_; }
  // Why an address would be refused; empty when it is acceptable.
  static std::string Check(const std::string& url);

  static UrlOpener* Of(Engine& e);
  // Opens through the engine's opener; a missing module is a logged error.
  static bool Open(Engine& e, const std::string& url);

 private:
  std::vector<std::string> opened_;
};

}  // namespace ish
