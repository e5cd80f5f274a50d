/*
 * Plays the game without a window for a span of game time and reports what changed. RunHeadless
 * notes the log size, stored keys, scene history, failed loads and clocks, loads the scene picked
 * by ChooseStartScene, then steps frames until the time is up, a quit is requested or game time
 * stalls. The report is the difference between those notes and the state afterwards, so earlier
 * activity on the same host is not counted. FormatReport only turns it into text.
 */
#include "app/host/Runner.h"

#include <fmt/format.h>

#include <filesystem>

#include "app/host/Host.h"
#include "engine/prefs/Prefs.h"

namespace ish {

std::string ChooseStartScene(Host& host, std::string& note) {
  DataStore& store = host.store();
  std::string err;
  std::vector<std::string> build = store.BuildList(err);
  for (size_t i = 0; i < build.size(); ++i) {
    if (!std::filesystem::exists(store.ScenePath(build[i]))) continue;
    // The note is set only when an earlier entry was skipped. If entries 0 and 1 lack files, the
    // run starts from index 2 and the note names both 0 and 2.
    if (i > 0)
      note = fmt::format("build index 0 (\"{}\") has no scene file yet; started from build index {} (\"{}\")",
                         build[0], i, build[i]);
    return build[i];
  }
  std::vector<std::string> all = store.SceneNames();
  if (all.empty()) return {};
  note = build.empty() ? "no build list; started from the first scene file by name"
                       : "no scene of the build list has a file yet; started from the first scene file by name";
  return all.front();
}

namespace {
std::vector<KeyChange> Diff(const std::map<std::string, int>& before, const std::map<std::string, int>& after) {
  std::vector<KeyChange> out;
  // Walks the later map only, so new and changed keys are reported and a key that has gone is not.
  // A new key has before 0 and existed false, which sets it apart from a key that was stored as 0.
  for (auto& [k, v] : after) {
    auto it = before.find(k);
    if (it == before.end()) out.push_back({k, false, 0, v});
    else if (it->second != v) out.push_back({k, true, it->second, v});
  }
  return out;
}

// Log lines matched here count as failed loads and so make RunReport::ok() false; the prefixes
// must agree exactly with the logged wording.
bool IsLoadFailure(const std::string& line) {
  return line.starts_with("LoadScene: no scene at build index") || line.starts_with("LoadSceneAsync: no scene at build index");
}
}  // namespace

RunReport RunHeadless(Host& host, double gameSeconds) {
  RunReport r;
  Engine& e = host.engine();
  const std::map<std::string, int> keysBefore = host.prefs().All();
  const size_t logStart = e.log().Lines().size();
  const size_t failStart = host.failedLoads().size();
  const size_t scenesStart = e.loadedSceneNames().size();
  const uint64_t frameStart = e.time().frameCount;
  const double gameStart = e.time().time, realStart = e.time().unscaledTime;

  r.startScene = ChooseStartScene(host, r.note);
  if (r.startScene.empty()) {
    r.failedLoads.push_back("run: no scene to start from in " + host.store().root().string());
  } else if (e.LoadSceneNow(r.startScene).empty()) {
    // A game paused for good (time scale 0) would never reach the target; give up after a
    // generous span of real time instead of spinning.
    const double gameEnd = gameStart + gameSeconds - 1e-9;
    // Asking for 10 s allows 110 s of real time; the added 10 keeps a very short run from giving
    // up at once.
    const double realLimit = realStart + gameSeconds * 10 + 10;
    // The 1e-9 taken off gameEnd keeps rounding in the summed frame times from costing an extra
    // frame.
    while (e.time().time < gameEnd && !e.quitRequested()) {
      if (e.time().unscaledTime >= realLimit) {
        r.stalled = true;
        break;
      }
      e.Frame();
    }
  }

  r.frames = e.time().frameCount - frameStart;
  r.gameSeconds = e.time().time - gameStart;
  r.realSeconds = e.time().unscaledTime - realStart;
  std::vector<std::string> history = e.loadedSceneNames();
  r.scenes.assign(history.begin() + static_cast<std::ptrdiff_t>(scenesStart), history.end());
  r.changedKeys = Diff(keysBefore, host.prefs().All());
  std::vector<LogLine> lines = e.log().Lines();
  for (size_t i = logStart; i < lines.size(); ++i) {
    const LogLine& l = lines[i];
    if (l.level == LogLevel::Info) ++r.infoLines;
    if (l.level == LogLevel::Warning) ++r.warningLines;
    if (l.level != LogLevel::Error) continue;
    ++r.errorLines;
    r.errors.push_back(l.text);
    if (IsLoadFailure(l.text)) r.failedLoads.push_back(l.text);
  }
  // The start scene's own load error arrives here too, through the host's scene loader, which is
  // why the branch above has no else.
  for (size_t i = failStart; i < host.failedLoads().size(); ++i) r.failedLoads.push_back(host.failedLoads()[i]);
  return r;
}

std::string FormatReport(const RunReport& r) {
  std::string s;
  auto line = [&](const std::string& t) { s += t + "\n"; };
  line(fmt::format("ironshift run: {:.2f} s of game time, {:.2f} s real, {} frames{}", r.gameSeconds, r.realSeconds,
                   r.frames, r.stalled ? " (stopped: game time stood still)" : ""));
  line("start scene: " + (r.startScene.empty() ? std::string("none") : r.startScene));
  if (!r.note.empty()) line("note: " + r.note);
  line(fmt::format("scenes loaded: {}", r.scenes.empty() ? "none" : fmt::format("{}", fmt::join(r.scenes, ", "))));
  if (r.changedKeys.empty()) line("stored keys changed: none");
  else line(fmt::format("stored keys changed: {}", r.changedKeys.size()));
  for (const KeyChange& k : r.changedKeys)
    line(k.existed ? fmt::format("  {}: {} -> {}", k.key, k.before, k.after)
                   : fmt::format("  {}: (absent) -> {}", k.key, k.after));
  line(fmt::format("log lines: {} ({} info, {} warnings, {} errors)", r.infoLines + r.warningLines + r.errorLines,
                   r.infoLines, r.warningLines, r.errorLines));
  constexpr size_t kShown = 20;
  for (size_t i = 0; i < r.errors.size() && i < kShown; ++i) line("  error: " + r.errors[i]);
  // With 23 errors, 20 are printed and this line reports 3 more.
  if (r.errors.size() > kShown) line(fmt::format("  ... and {} more errors", r.errors.size() - kShown));
  for (const std::string& f : r.failedLoads) line("scene load failed: " + f);
  return s;
}

}  // namespace ish
