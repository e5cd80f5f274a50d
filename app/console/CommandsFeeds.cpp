// What the game said since the last look: log, toasts, events.
#include "app/console/Session.h"
#include "platform/analytics/Analytics.h"
#include "platform/device/ToastSink.h"

namespace ish::console {

namespace {
// Hands a driver the log lines, toasts and analytics events that have gathered, one feed to each
// command. Every handler drains its source and copies the entries to JSON in the order they come
// out. Draining is what makes a repeated command answer with newer entries alone, so two readers
// of the same feed would take entries from each other. The log hangs on the engine, the other two
// on the host.
Reply LogLines(Session& s, const Args&) {
  Json lines = Json::array();
  // The level goes out as its name, so a driver doesn't depend on the enum's numbers.
  for (const LogLine& l : s.engine().log().Drain()) lines.push_back({{"level", ToString(l.level)}, {"text", l.text}});
  return Reply::Ok({{"lines", lines}});
}

Reply Toasts(Session& s, const Args&) {
  Json out = Json::array();
  for (const Toast& t : s.host().toasts().Drain()) out.push_back({{"text", t.text}, {"long", t.isLong}});
  return Reply::Ok({{"toasts", out}});
}

Reply Events(Session& s, const Args&) {
  Json out = Json::array();
  for (const ProgressionEvent& e : s.host().analytics().Drain())
    out.push_back({{"status", e.status}, {"text", e.text}});
  return Reply::Ok({{"events", out}});
}

const Registrar kLog{{.name = "log", .usage = "log", .summary = "log lines since the last log command",
                      .minArgs = 0, .maxArgs = 0, .run = LogLines}};
const Registrar kToasts{{.name = "toasts", .usage = "toasts", .summary = "toasts since the last toasts command",
                         .minArgs = 0, .maxArgs = 0, .run = Toasts}};
const Registrar kEvents{{.name = "events", .usage = "events",
                         .summary = "analytics events since the last events command", .minArgs = 0, .maxArgs = 0,
                         .run = Events}};
}  // namespace

}  // namespace ish::console
