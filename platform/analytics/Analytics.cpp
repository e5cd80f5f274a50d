/*
 * Keeps progression events in memory and, given a directory, also appends them to a file there.
 * The static entry point finds the engine's module and forwards to the member function, which
 * stores the event before it touches the disk. After one failed write the file is left alone.
 */
#include "platform/analytics/Analytics.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

namespace ish {

Analytics::Analytics(std::filesystem::path dir) {
  if (!dir.empty()) file_ = dir / "events.jsonl";
}

Analytics* Analytics::Of(Engine& e) { return e.GetModule<Analytics>(); }

void Analytics::Progression(Engine& e, const std::string& status, const std::string& text) {
  Analytics* a = Of(e);
  if (!a) {
    e.log().Error("Analytics: no analytics module; event \"{}\" dropped", text);
    return;
  }
  a->SendProgression(status, text);
}

void Analytics::SendProgression(const std::string& status, const std::string& text) {
  events_.push_back({status, text});
  if (file_.empty() || writeFailed_) return;
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  std::ofstream out(file_, std::ios::app);
  if (out) out << nlohmann::json{{"status", status}, {"text", text}}.dump() << '\n';
  // A full or read-only disk must not stop play; the events stay in memory.
  if (!out) writeFailed_ = true;
}

std::vector<ProgressionEvent> Analytics::Drain() {
  // Drained events stay in the list; with five stored and three drained, this copies the last two.
  std::vector<ProgressionEvent> out(events_.begin() + static_cast<long>(drained_), events_.end());
  drained_ = events_.size();
  return out;
}

}  // namespace ish
