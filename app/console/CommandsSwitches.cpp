// Switching a component or an object on or off, as code does (the dragon swaps its walking and
// flying controllers; a transformation shows one form and hides another).
#include "app/console/Session.h"

namespace ish::console {

namespace {
Reply Enable(Session& s, const Args& a) {
  std::string err;
  GameObject* g = s.Object(a[0], err);
  if (!g) return Reply::Fail(err);
  Component* c = s.ComponentOn(*g, a[1], err);
  if (!c) return Reply::Fail(err);
  if (a[2] != "on" && a[2] != "off") return Reply::Fail("enable: say on or off, not \"" + a[2] + "\"");
  c->SetEnabled(a[2] == "on");
  return Reply::Ok({{"path", g->Path()}, {"component", c->typeName()}, {"enabled", c->enabled()}});
}

Reply Active(Session& s, const Args& a) {
  std::string err;
  GameObject* g = s.Object(a[0], err);
  if (!g) return Reply::Fail(err);
  if (a[1] != "on" && a[1] != "off") return Reply::Fail("active: say on or off, not \"" + a[1] + "\"");
  g->SetActive(a[1] == "on");
  return Reply::Ok({{"path", g->Path()}, {"activeSelf", g->activeSelf()}, {"activeInHierarchy", g->activeInHierarchy()}});
}

const Registrar kActive{{.name = "active", .usage = "active PATH on|off", .summary = "switches an object on or off",
                         .minArgs = 2, .maxArgs = 2, .run = Active}};
const Registrar kEnable{{.name = "enable", .usage = "enable PATH COMPONENT on|off",
                         .summary = "switches a component on or off", .minArgs = 3, .maxArgs = 3, .run = Enable}};
}  // namespace

}  // namespace ish::console
