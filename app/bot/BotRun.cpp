/*
 * Plays the game with a bot while recording its input, and plays such a recording back to see
 * whether it ends in the same state. RunBot notes the seed, frame step, data hash, settings and
 * start scene, then loops Think, Frame and AfterFrame; an op the bot emits goes both into the
 * record and into the engine. ReplayInto checks or restores those starting conditions, feeds the
 * ops back at the same frame offsets and compares the end digests. Both count frames from just
 * after the start scene has loaded, so a record does not depend on absolute frame numbers.
 */
#include "app/bot/BotRun.h"

#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "app/host/Host.h"
#include "app/host/Runner.h"
#include "engine/prefs/Prefs.h"
#include "platform/analytics/Analytics.h"

namespace ish {

namespace {
// Starting settings are part of a run: a replay starts from the same ones.
void RestorePrefs(Host& host, const std::map<std::string, int>& prefs) {
  Prefs& p = host.prefs();
  std::vector<std::string> keys;
  for (auto& [k, v] : p.All()) keys.push_back(k);
  // Old keys go first, so a setting this host has but the record lacks cannot leak into the
  // replay.
  for (const std::string& k : keys) p.DeleteKey(k);
  for (auto& [k, v] : prefs) p.SetInt(k, v);
}

// `from` is a line count taken earlier, which leaves older errors out.
std::vector<std::string> ErrorsSince(Engine& e, size_t from) {
  std::vector<std::string> out;
  auto lines = e.log().Lines();
  for (size_t i = from; i < lines.size(); ++i)
    if (lines[i].level == LogLevel::Error) out.push_back(lines[i].text);
  return out;
}
}  // namespace

BotRunResult RunBot(Host& host, const BotRunOptions& o) {
  BotRunResult res;
  Engine& e = host.engine();
  RunRecord rec;
  rec.seed = host.options().seed;
  rec.frameDt = host.options().frameDt;
  rec.dataHash = DataHash(host.store().root());
  // Taken before the scene loads, so what play writes later is not recorded as a starting setting.
  rec.prefs = host.prefs().All();
  std::string note;
  rec.startScene = ChooseStartScene(host, note);
  const size_t logStart = e.log().Lines().size();
  // Seeded just before the load, as in ReplayInto, so random draws made while loading repeat too.
  e.random().Seed(rec.seed);
  if (rec.startScene.empty()) {
    res.error = "run --bot: no scene to start from in " + host.store().root().string();
    return res;
  }
  if (std::string err = e.LoadSceneNow(rec.startScene); !err.empty()) {
    res.error = err;
    return res;
  }
  const uint64_t frame0 = e.time().frameCount;
  const double game0 = e.time().time, real0 = e.time().unscaledTime;
  // The record gets the relative frame, the engine the original op. An op that fails is still
  // recorded, and the replay tries it again.
  Bot bot(host, o.plan, [&](const InputOp& op) {
    InputOp rel = op;
    rel.frame = op.frame - frame0;
    rec.ops.push_back(rel);
    if (std::string err = Apply(e, op); !err.empty()) e.log().Warn("bot: {}", err);
  });
  const int planned = std::max(1, o.plan.last - o.plan.first + 1);
  double limit = o.seconds;
  // Levels 3 to 5 make three planned levels, so 2700 s of game time.
  if (limit <= 0) limit = o.plan.family == BotFamily::Free ? 120.0 : 900.0 * planned;
  const bool tty = o.progress && isatty(fileno(o.progress));
  auto lastShown = std::chrono::steady_clock::now();
  // Starting at -1 puts the first plain line at 29 s on the game clock; later ones come at least
  // 30 s apart.
  double lastPlain = -1;
  while (!bot.done()) {
    if (e.time().time - game0 >= limit) {
      bot.Stop(o.plan.family == BotFamily::Free
                   ? fmt::format("free mode has no end: played the run's {:.0f} s of game time", limit)
                   : fmt::format("the run's {:.0f} s of game time ran out", limit));
      break;
    }
    if (e.quitRequested()) {
      bot.Stop("the game quit");
      break;
    }
    // A game held at time scale 0 would never reach the limit above, so unscaled time bounds the
    // loop too: a limit of 900 s allows 1860 s.
    if (e.time().unscaledTime - real0 > limit * 2 + 60) {
      bot.Stop("game time stood still");
      break;
    }
    bot.Think();
    e.Frame();
    bot.AfterFrame();
    if (!o.progress) continue;
    if (tty) {
      auto now = std::chrono::steady_clock::now();
      if (now - lastShown > std::chrono::milliseconds(200)) {
        lastShown = now;
        // Padded to 90 columns to cover what a longer line left behind.
        std::fprintf(o.progress, "\r%-90s", bot.ProgressLine().c_str());
        std::fflush(o.progress);
      }
    } else if (e.time().time - lastPlain >= 30) {
      lastPlain = e.time().time;
      std::fprintf(o.progress, "%s\n", bot.ProgressLine().c_str());
    }
  }
  if (tty) std::fprintf(o.progress, "\r%-90s\r", "");
  rec.frames = e.time().frameCount - frame0;
  res.summary = std::move(bot.summary());
  res.summary.frames = rec.frames;
  res.summary.gameSeconds = e.time().time - game0;
  res.summary.realSeconds = e.time().unscaledTime - real0;
  res.summary.errors = ErrorsSince(e, logStart);
  host.prefs().Flush();
  res.end = CaptureState(host);
  rec.endDigest = res.end.digest;
  if (!o.record.empty())
    if (std::string err = rec.Save(o.record); !err.empty()) res.error = err;
  if (!o.summary.empty()) {
    nlohmann::json j = res.summary.ToJson();
    j["end"] = res.end.ToJson();
    std::ofstream out(o.summary, std::ios::trunc);
    if (!(out << j.dump(1) << "\n")) res.error = o.summary.string() + ": cannot write the summary";
  }
  return res;
}

ReplayResult ReplayInto(Host& host, const RunRecord& rec) {
  ReplayResult r;
  r.expected = rec.endDigest;
  const std::string here = DataHash(host.store().root());
  // Both checks come before settings are touched, so a refused replay leaves them as they were.
  if (here != rec.dataHash) {
    r.error = fmt::format("the replay was recorded on other data (data {} there, {} here): it cannot repeat this run",
                          rec.dataHash, here);
    return r;
  }
  Engine& e = host.engine();
  if (host.options().seed != rec.seed || host.options().frameDt != rec.frameDt) {
    r.error = fmt::format("the replay was recorded with --seed {} --frame-dt {}; this game runs --seed {} --frame-dt {}",
                          rec.seed, rec.frameDt, host.options().seed, host.options().frameDt);
    return r;
  }
  RestorePrefs(host, rec.prefs);
  e.random().Seed(rec.seed);
  if (std::string err = e.LoadSceneNow(rec.startScene); !err.empty()) {
    r.error = err;
    return r;
  }
  const uint64_t frame0 = e.time().frameCount;
  const size_t events0 = host.analytics().Events().size();
  size_t next = 0;
  for (uint64_t f = 0; f < rec.frames; ++f) {
    // An op emitted at frame 1203 of a run with frame0 1200 is stored as 3 and applied just before
    // the pass with f = 3; with frame0 40 here it becomes 43.
    while (next < rec.ops.size() && rec.ops[next].frame <= f) {
      InputOp op = rec.ops[next++];
      op.frame += frame0;
      if (std::string err = Apply(e, op); !err.empty()) e.log().Warn("replay: {}", err);
    }
    e.Frame();
  }
  host.prefs().Flush();
  r.end = CaptureState(host, events0);
  // A record without a digest never counts as the same.
  r.same = !rec.endDigest.empty() && r.end.digest == rec.endDigest;
  return r;
}

// Seed and frame step come from the record, to meet ReplayInto's check; the other options stay the
// caller's.
ReplayResult Replay(const RunRecord& rec, const HostOptions& base) {
  HostOptions o = base;
  o.seed = rec.seed;
  o.frameDt = rec.frameDt;
  Host host(o);
  return ReplayInto(host, rec);
}

}  // namespace ish
