// Recordings of console sessions: record, replay.
#include "app/bot/BotRun.h"
#include "app/bot/GameState.h"
#include "app/console/Session.h"
#include "engine/prefs/Prefs.h"
#include "platform/analytics/Analytics.h"

namespace ish::console {

namespace {
// Records a console session to a file and plays such files back. Record loads a scene afresh,
// reseeds the random source and leaves a Recording on the session; later commands add their inputs
// to it, and "record stop" measures, saves and drops it. ReplayCmd loads a file, runs it in this
// same host and compares the end state with the recorded one. Only one recording can be under way,
// and a replay is refused meanwhile.
Reply Record(Session& s, const Args& a) {
  Engine& e = s.engine();
  if (a[0] == "stop") {
    if (a.size() != 1) return Reply::Fail("usage: record stop");
    auto& r = s.recording();
    if (!r) return Reply::Fail("record: no recording under way");
    // Frames are counted from the start of the recording: begun at frame 120 and stopped at 420,
    // it holds 300.
    r->record.frames = e.time().frameCount - r->frame0;
    s.host().prefs().Flush();
    GameState end = CaptureState(s.host(), r->events0);
    r->record.endDigest = end.digest;
    std::string err = r->record.Save(r->file);
    // Built before the reset below, which destroys the recording that file, ops and frames are
    // read from.
    Json out{{"file", r->file.string()}, {"inputs", r->record.ops.size()}, {"frames", r->record.frames},
             {"digest", end.digest}};
    // Ends the recording even when Save failed, so a new one can be started straight after the
    // error.
    r.reset();
    if (!err.empty()) return Reply::Fail("record: " + err);
    return Reply::Ok(out);
  }
  if (s.recording()) return Reply::Fail("record: a recording to " + s.recording()->file.string() + " is under way (record stop)");
  // A scene named in the command wins, then the active one; with neither, the empty string leads
  // to the refusal below.
  const std::string scene = a.size() == 2 ? a[1] : e.activeScene() ? e.activeScene()->name() : "";
  if (scene.empty()) return Reply::Fail("record: no scene is loaded; say which: record FILE SCENE");
  Session::Recording r;
  r.file = a[0];
  RunRecord& rec = r.record;
  rec.seed = s.host().options().seed;
  rec.frameDt = s.host().options().frameDt;
  rec.dataHash = DataHash(s.host().store().root());
  rec.prefs = s.host().prefs().All();
  rec.startScene = scene;
  // A recording starts from a known state: the scene loaded fresh, the random source reseeded.
  e.random().Seed(rec.seed);
  // The recording is still a local here, so a failed load leaves the session with none under way.
  if (std::string err = e.LoadSceneNow(scene); !err.empty()) return Reply::Fail("record: " + err);
  // Both baselines are taken after the load, so frames and events from before this point don't
  // count towards the recording.
  r.frame0 = e.time().frameCount;
  r.events0 = s.host().analytics().Events().size();
  s.recording() = std::move(r);
  return Reply::Ok({{"recording", a[0]}, {"scene", scene}});
}

Reply ReplayCmd(Session& s, const Args& a) {
  if (s.recording()) return Reply::Fail("replay: stop the recording first (record stop)");
  RunRecord rec;
  if (std::string err = RunRecord::Load(a[0], rec); !err.empty()) return Reply::Fail("replay: " + err);
  ReplayResult r = ReplayInto(s.host(), rec);
  if (!r.error.empty()) return Reply::Fail("replay: " + r.error);
  // Taken after the replay, so the times are those at which it ended.
  Json out = s.TimeState();
  out["digest"] = r.end.digest;
  out["recorded"] = rec.endDigest;
  out["same"] = r.same;
  return Reply::Ok(out);
}

const Registrar kRecord{{.name = "record", .usage = "record FILE [SCENE] | record stop",
                         .summary = "loads SCENE (default the active one) fresh and records every input change and "
                                    "press until `record stop` writes FILE",
                         .minArgs = 1, .maxArgs = 2, .run = Record}};
const Registrar kReplay{{.name = "replay", .usage = "replay FILE",
                         .summary = "plays a recording from a fresh load of its scene; answers whether it ended in "
                                    "the recorded state",
                         .minArgs = 1, .maxArgs = 1, .run = ReplayCmd}};
}  // namespace

}  // namespace ish::console
