/*
 * Counts, stores and prints the outcome of a bot run. Won, Lost and AllWon derive their answers
 * from the result text of the levels, and ToJson and Format call the first two, so the counts are
 * worked out anew and not kept in a field. ToJson and FromJson pass tracks through the two Track
 * overloads, one writing points as arrays and the other reading them back.
 */
#include "app/bot/RunSummary.h"

#include <fmt/format.h>

namespace ish {

namespace {
// A point becomes [t, x, z] without keys; the reader below depends on this order.
nlohmann::json Track(const std::vector<TrackPoint>& pts) {
  nlohmann::json a = nlohmann::json::array();
  for (const TrackPoint& p : pts) a.push_back({p.t, p.x, p.z});
  return a;
}
// Entries that aren't three numbers are dropped without an error, so a damaged track comes back
// shorter rather than failing the load.
std::vector<TrackPoint> Track(const nlohmann::json& a) {
  std::vector<TrackPoint> out;
  for (const auto& p : a)
    if (p.is_array() && p.size() == 3 && p[0].is_number() && p[1].is_number() && p[2].is_number())
      out.push_back({p[0].get<double>(), p[1].get<float>(), p[2].get<float>()});
  return out;
}
}  // namespace

// Counts attempts, not levels: a level lost once and then won adds one here and one in Lost.
int RunSummary::Won() const {
  int n = 0;
  for (const LevelRun& l : levels) n += l.result == "won";
  return n;
}

int RunSummary::Lost() const {
  int n = 0;
  for (const LevelRun& l : levels) n += l.result == "lost";
  return n;
}

bool RunSummary::AllWon() const {
  if (!stopped.empty() || levels.empty()) return false;
  // A lost attempt followed by a won retry still counts the level as won.
  std::map<std::pair<std::string, int>, bool> last;
  // Later entries overwrite earlier ones with the same mode and level, so the list must be in the
  // order played. Classic 3 lost and then won leaves true; a last result of "locked" or
  // "unfinished" leaves false.
  for (const LevelRun& l : levels) last[{l.mode, l.level}] = l.result == "won";
  for (auto& [k, won] : last)
    if (!won) return false;
  return true;
}

nlohmann::json RunSummary::ToJson() const {
  nlohmann::json lv = nlohmann::json::array();
  for (const LevelRun& l : levels) {
    nlohmann::json marks = nlohmann::json::array();
    for (const RunMark& m : l.marks) marks.push_back({{"what", m.what}, {"kind", m.kind}, {"t", m.t}, {"x", m.x}, {"z", m.z}});
    nlohmann::json enemies = nlohmann::json::object();
    for (auto& [id, pts] : l.enemies) enemies[id] = Track(pts);
    lv.push_back({{"mode", l.mode}, {"level", l.level}, {"attempt", l.attempt}, {"result", l.result}, {"why", l.why},
                  {"seconds", l.seconds}, {"kills", l.kills}, {"coins", l.coins}, {"path", Track(l.path)},
                  {"enemies", enemies}, {"marks", marks}});
  }
  return {{"scene", scene}, {"gameSeconds", gameSeconds}, {"realSeconds", realSeconds}, {"frames", frames},
          {"won", Won()},   {"lost", Lost()},             {"levels", lv},               {"errors", errors},
          {"stopped", stopped}};
}

// Restores a subset: a level's attempt, why, kills and coins, and the run's times, frames and
// errors, keep their defaults. A loaded summary therefore doesn't print or save like the one that
// was written.
std::string RunSummary::FromJson(const nlohmann::json& j, RunSummary& out) {
  if (!j.is_object() || !j.contains("levels") || !j["levels"].is_array()) return "not a run summary (no \"levels\" list)";
  out = RunSummary{};
  out.scene = j.value("scene", "GamePlay");
  out.stopped = j.value("stopped", "");
  size_t i = 0;
  for (const auto& l : j["levels"]) {
    if (!l.is_object()) return fmt::format("levels[{}] is not an object", i);
    LevelRun r;
    r.mode = l.value("mode", "");
    r.level = l.value("level", 0);
    r.result = l.value("result", "");
    r.seconds = l.value("seconds", 0.0);
    if (l.contains("path")) r.path = Track(l["path"]);
    if (l.contains("enemies") && l["enemies"].is_object())
      for (auto& [id, pts] : l["enemies"].items()) r.enemies[id] = Track(pts);
    if (l.contains("marks") && l["marks"].is_array())
      for (const auto& m : l["marks"])
        if (m.is_object())
          r.marks.push_back({m.value("what", ""), m.value("kind", ""), m.value("t", 0.0), m.value("x", 0.0f), m.value("z", 0.0f)});
    out.levels.push_back(std::move(r));
    ++i;
  }
  return {};
}

std::string RunSummary::Format() const {
  std::string s;
  auto line = [&](const std::string& t) { s += t + "\n"; };
  line(fmt::format("bot: {} level(s) played, {} won, {} lost; {:.1f} s of game time in {:.1f} s real, {} frames",
                   levels.size(), Won(), Lost(), gameSeconds, realSeconds, frames));
  std::map<std::string, int> kills;
  int coins = 0, deaths = 0;
  for (const LevelRun& l : levels) {
    std::string k;
    for (auto& [kind, n] : l.kills) {
      // Builds text such as "3 tank, 1 drone", in the sorted key order of the map.
      k += fmt::format("{}{} {}", k.empty() ? "" : ", ", n, kind);
      kills[kind] += n;
    }
    // Added before the locked check, so the totals take in locked entries too, as they do for
    // kills.
    coins += l.coins;
    if (l.result == "locked") {
      line(fmt::format("  {} level {}: locked ({})", l.mode, l.level, l.why));
      continue;
    }
    line(fmt::format("  {} level {}{}: {} in {:.1f} s, {} coins{}{}", l.mode, l.level,
                     l.attempt > 1 ? fmt::format(" (try {})", l.attempt) : "", l.result, l.seconds, l.coins,
                     k.empty() ? "" : ", kills: " + k, l.why.empty() ? "" : " (" + l.why + ")"));
    for (const RunMark& m : l.marks)
      if (m.what == "death") {
        ++deaths;
        line(fmt::format("    death at {:.1f} s: {}", m.t, m.kind));
      }
  }
  std::string k;
  for (auto& [kind, n] : kills) k += fmt::format("{}{} {}", k.empty() ? "" : ", ", n, kind);
  line(fmt::format("kills: {}", k.empty() ? "none" : k));
  line(fmt::format("coins earned: {}; deaths: {}", coins, deaths));
  line(fmt::format("log errors: {}", errors.size()));
  // Lists at most ten: with 12 errors, ten are printed and the next line says 2 more.
  for (size_t i = 0; i < errors.size() && i < 10; ++i) line("  error: " + errors[i]);
  if (errors.size() > 10) line(fmt::format("  ... and {} more", errors.size() - 10));
  if (!stopped.empty()) line("stopped: " + stopped);
  return s;
}

}  // namespace ish
