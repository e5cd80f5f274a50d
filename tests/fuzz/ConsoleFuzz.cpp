// Console lines: every line is answered with one JSON object that says "ok", whatever it
// holds. Lines that only ask for long runs (many frames, many seconds) or to quit are left
// out: they are sound, only slow.
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/console/Console.h"
#include "tests/fuzz/FuzzRoot.h"

using namespace ish;

namespace {
bool Slow(const std::string& line) {
  std::istringstream in(line);
  std::string cmd, arg;
  in >> cmd >> arg;
  if (cmd == "quit") return true;
  if (cmd != "step" && cmd != "advance" && cmd != "advance-real") return false;
  char* end = nullptr;
  const double v = std::strtod(arg.c_str(), &end);
  return !(v <= (cmd == "step" ? 120 : 2));  // NaN counts as slow
}
}  // namespace

namespace {
int FuzzConsole(const uint8_t* data, size_t size) {
  static fuzz::FuzzRoot root;
  // Never destroyed: modules keep process-wide tables that may be gone by the time statics end.
  static Host& host = *new Host(HostOptions{.saveDir = {}, .assets = root.path()});
  static console::Console& console = *new console::Console(host);
  std::istringstream in(fuzz::Text(data, size));
  std::string line;
  for (int n = 0; n < 64 && std::getline(in, line); ++n) {
    if (Slow(line)) continue;
    const std::optional<std::string> answer = console.Execute(line);
    if (!answer) continue;
    fuzz::Say(*answer);
    const nlohmann::json j = nlohmann::json::parse(*answer, nullptr, false);
    fuzz::Check(j.is_object() && j.contains("ok") && j["ok"].is_boolean(), "not an answer: " + answer->substr(0, 200));
  }
  return 0;
}
}  // namespace

ISH_FUZZ_TARGET(console, FuzzConsole);
