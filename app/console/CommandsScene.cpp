// Scenes, time and the session: load, step, advance, advance-real, help, quit.
#include "app/console/Session.h"

namespace ish::console {

namespace {
// Loads scenes, runs the engine's clock forward and handles the session's own help and quit. Step
// counts frames, while Advance and AdvanceReal count seconds of game time or real time; all three
// check their argument against the limits here before running anything and answer with the time
// state they end in. Help reads its list from the CommandTable.
constexpr long long kMaxFrames = 1000000;  // one command must not hang the driver
constexpr double kMaxSeconds = 3600;

Reply Load(Session& s, const Args& a) {
  std::string err = s.engine().LoadSceneNow(a[0]);
  if (!err.empty()) return Reply::Fail(err);
  return Reply::Ok({{"scene", a[0]}});
}

Reply Step(Session& s, const Args& a) {
  // A bare "step" runs one frame; "step 0" is allowed and asks the engine for no frames.
  long long n = 1;
  if (a.size() == 1) {
    std::optional<long long> v = ParseInt(a[0]);
    // The upper limit also keeps the narrowing to int below free of overflow.
    if (!v || *v < 0 || *v > kMaxFrames)
      return Reply::Fail("step: N is a whole number of frames from 0 to " + std::to_string(kMaxFrames));
    n = *v;
  }
  s.engine().Step(static_cast<int>(n));
  return Reply::Ok(s.TimeState());
}

// Gives nullopt both for text that isn't a number and for one outside 0 to kMaxSeconds, so each
// caller words a single message for the two cases.
std::optional<double> Seconds(const std::string& text) {
  std::optional<double> v = ParseNumber(text);
  if (!v || *v < 0 || *v > kMaxSeconds) return std::nullopt;
  return v;
}

Reply Advance(Session& s, const Args& a) {
  std::optional<double> sec = Seconds(a[0]);
  if (!sec) return Reply::Fail("advance: SECONDS is a number from 0 to " + std::to_string(int(kMaxSeconds)));
  // At time scale 0 game time never grows, so waiting for it has no end; the engine reports that
  // by returning false. Real time has no such case, so AdvanceReal checks no result.
  if (!s.engine().AdvanceGameSeconds(*sec)) return Reply::Fail("advance: game time stands still (time scale 0)");
  return Reply::Ok(s.TimeState());
}

Reply AdvanceReal(Session& s, const Args& a) {
  std::optional<double> sec = Seconds(a[0]);
  if (!sec) return Reply::Fail("advance-real: SECONDS is a number from 0 to " + std::to_string(int(kMaxSeconds)));
  s.engine().AdvanceRealSeconds(*sec);
  return Reply::Ok(s.TimeState());
}

Reply Help(Session&, const Args&) {
  Json list = Json::array();
  for (const Command* c : CommandTable::Get().All()) list.push_back({{"usage", c->usage}, {"summary", c->summary}});
  return Reply::Ok({{"commands", list}});
}

Reply Quit(Session& s, const Args&) {
  // Only asks for the end: control returns here and the command still gets its reply.
  s.RequestQuit();
  return Reply::Ok();
}

const Registrar kLoad{{.name = "load", .usage = "load SCENE", .summary = "loads a scene by name now",
                       .minArgs = 1, .maxArgs = 1, .run = Load}};
const Registrar kStep{{.name = "step", .usage = "step [N]", .summary = "runs N frames (default 1)",
                       .minArgs = 0, .maxArgs = 1, .run = Step}};
const Registrar kAdvance{{.name = "advance", .usage = "advance SECONDS",
                          .summary = "runs frames until SECONDS of game time passed", .minArgs = 1, .maxArgs = 1,
                          .run = Advance}};
const Registrar kAdvanceReal{{.name = "advance-real", .usage = "advance-real SECONDS",
                              .summary = "runs frames until SECONDS of real time passed", .minArgs = 1,
                              .maxArgs = 1, .run = AdvanceReal}};
const Registrar kHelp{{.name = "help", .usage = "help", .summary = "lists the commands", .minArgs = 0,
                       .maxArgs = 0, .run = Help}};
const Registrar kQuit{{.name = "quit", .usage = "quit", .summary = "ends the session", .minArgs = 0,
                       .maxArgs = 0, .run = Quit}};
}  // namespace

}  // namespace ish::console
