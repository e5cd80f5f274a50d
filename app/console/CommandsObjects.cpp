// Looking at the object tree: obj, find, which.
#include "app/console/Session.h"

namespace ish::console {

namespace {
// Answers questions about the object tree without changing it. Obj describes the one object a path
// leads to, while Find and Which search the engine's objects by name or by component type and
// answer with paths. Those paths can be given to the other commands. Finding nothing is a normal
// answer with an empty list, but a bad path or an unknown component type is a failure.
Json Vec(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

Reply Obj(Session& s, const Args& a) {
  std::string err;
  GameObject* g = s.Object(a[0], err);
  if (!g) return Reply::Fail(err);
  Json children = Json::array();
  // Children are listed by bare name, not path, so siblings that share a name show up as equal
  // entries.
  for (auto& c : g->children()) children.push_back(c->name);
  // Two parallel arrays: enabled[i] belongs to components[i]. Doomed components are left out of
  // both, which keeps the positions in step.
  Json components = Json::array(), enabled = Json::array();
  for (auto& c : g->components())
    if (!s.engine().IsDoomed(c.get())) {
      components.push_back(c->typeName());
      enabled.push_back(c->enabled());
    }
  return Reply::Ok({{"path", g->Path()},
                    {"scene", g->scene() ? g->scene()->name() : std::string()},
                    {"name", g->name},
                    {"tag", g->tag.str()},
                    {"activeSelf", g->activeSelf()},
                    {"activeInHierarchy", g->activeInHierarchy()},
                    {"position", Vec(g->transform().position())},
                    {"euler", Vec(g->transform().eulerAngles())},
                    {"children", children},
                    {"components", components},
                    {"enabled", enabled}});
}

Reply Find(Session& s, const Args& a) {
  Json paths = Json::array();
  for (GameObject* g : s.engine().FindAllNamed(a[0])) paths.push_back(g->Path());
  return Reply::Ok({{"paths", paths}});
}

Reply Which(Session& s, const Args& a) {
  // Tells a misspelt type from one that no object carries: the first fails here, the second
  // answers with an empty list.
  if (!Registry::Get().Find(a[0])) return Reply::Fail("unknown component type \"" + a[0] + "\"");
  Json paths = Json::array();
  s.engine().ForEachObject([&](GameObject& g) {
    // Tests for presence only, so an object with two components of the type is listed once.
    if (g.GetComponent(a[0])) paths.push_back(g.Path());
  });
  return Reply::Ok({{"paths", paths}});
}

const Registrar kObj{{.name = "obj", .usage = "obj PATH",
                      .summary = "an object: name, tag, activity, world position and euler, children, components",
                      .minArgs = 1, .maxArgs = 1, .run = Obj}};
const Registrar kFind{{.name = "find", .usage = "find NAME",
                       .summary = "paths of every object with that name, inactive ones included", .minArgs = 1,
                       .maxArgs = 1, .run = Find}};
const Registrar kWhich{{.name = "which", .usage = "which TYPE",
                        .summary = "paths of every object carrying a component of that type", .minArgs = 1,
                        .maxArgs = 1, .run = Which}};
}  // namespace

}  // namespace ish::console
