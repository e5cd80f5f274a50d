/*
 * Looks up game objects and components for console commands, reads numbers strictly and adds input
 * changes to a recording. Lookups return null and put the reason into err, and the number parsers
 * return nullopt, so the caller can answer with a message. Session handles absolute paths, while
 * ConsoleRefs also accepts references relative to a base object and templates.
 */
#include "app/console/Session.h"

#include <charconv>
#include <cmath>

namespace ish::console {

GameObject* Session::Object(const std::string& path, std::string& err) {
  if (path.empty() || path[0] != '/') {
    err = "\"" + path + "\" is not a path (it starts with /)";
    return nullptr;
  }
  GameObject* g = engine().FindPath(path);
  if (!g) err = "no object at " + path;
  return g;
}

Component* Session::ComponentOn(GameObject& obj, const std::string& type, std::string& err) {
  // Asked first so that a misspelt type gets a different error from a known type the object lacks.
  if (!Registry::Get().Find(type)) {
    err = "unknown component type \"" + type + "\"";
    return nullptr;
  }
  Component* c = obj.GetComponent(type);
  if (!c) err = obj.Path() + " has no " + type;
  return c;
}

Json Session::TimeState() {
  const Time& t = engine().time();
  Json j{{"frame", t.frameCount}, {"time", t.time}, {"realtime", t.unscaledTime}, {"timescale", t.timeScale}};
  if (engine().quitRequested()) j["quitRequested"] = true;
  return j;
}

void Session::Note(InputOp op) {
  if (!recording_) return;
  // Frames are stored relative to the recording's start: with frame0 at 100, a change in frame 130
  // is kept as 30.
  op.frame = engine().time().frameCount - recording_->frame0;
  recording_->record.ops.push_back(std::move(op));
}

GameObject* ConsoleRefs::ResolveObject(const std::string& ref, std::string& err) {
  if (ref.starts_with("/")) {
    GameObject* g = host_.engine().FindPath(ref);
    if (!g) err = "no object at " + ref;
    return g;
  }
  if (ref.starts_with("./")) {
    Transform* t = base_ ? base_->transform().Find(ref.substr(2)) : nullptr;
    if (!t) err = "no object " + ref + (base_ ? " below " + base_->Path() : "");
    return t ? t->gameObject() : nullptr;
  }
  if (ref.starts_with("@")) return host_.store().Template(host_.engine(), ref.substr(1), err);
  err = "\"" + ref + "\" is not a reference (write /Path, ./Child or @Template)";
  return nullptr;
}

std::optional<long long> ParseInt(const std::string& s) {
  long long v = 0;
  const char* b = s.data();
  const char* e = b + s.size();
  auto [p, ec] = std::from_chars(b, e, v);
  if (ec != std::errc() || p != e || b == e) return std::nullopt;
  return v;
}

std::optional<double> ParseNumber(const std::string& s) {
  double v = 0;
  const char* b = s.data();
  const char* e = b + s.size();
  auto [p, ec] = std::from_chars(b, e, v, std::chars_format::general);
  // from_chars accepts "inf" and "nan", hence the isfinite test; p != e rejects trailing text such
  // as "1.5s".
  if (ec != std::errc() || p != e || b == e || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace ish::console
