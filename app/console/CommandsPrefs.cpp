// Stored settings: pref.
#include <climits>

#include "app/console/Session.h"
#include "engine/prefs/Prefs.h"

namespace ish::console {

namespace {
Reply Pref(Session& s, const Args& a) {
  Prefs& p = s.host().prefs();
  if (a.size() == 0) {
    Json all = Json::object();
    for (auto& [k, v] : p.All()) all[k] = v;
    return Reply::Ok({{"prefs", all}});
  }
  const std::string& key = a[0];
  if (key.empty()) return Reply::Fail("pref: KEY is empty");
  // A key that could never be stored is refused, read or write, rather than answered as 0.
  if (std::string why = Prefs::CheckKey(key); !why.empty()) return Reply::Fail("pref: " + why);
  if (a.size() == 2) {
    std::optional<long long> v = ParseInt(a[1]);
    if (!v || *v < INT_MIN || *v > INT_MAX) return Reply::Fail("pref: VALUE is a 32-bit whole number, not " + a[1]);
    p.SetInt(key, static_cast<int>(*v));
    // Between frames nothing else would write it; a driver may kill the process next.
    if (!p.Flush()) return Reply::Fail("pref: the value is set but could not be saved (see log)");
  }
  return Reply::Ok({{"key", key}, {"value", p.GetInt(key)}});
}

const Registrar kPref{{.name = "pref", .usage = "pref [KEY [VALUE]]",
                       .summary = "reads (absent: 0) or writes a stored integer; alone lists them all",
                       .minArgs = 0, .maxArgs = 2, .run = Pref}};
}  // namespace

}  // namespace ish::console
