/*
 * Turns a JSON record into an AnimatorController and keeps loaded ones in a cache. Parsing runs
 * top down, from ParseController through layers and states to transitions and conditions, and
 * stops at the first error, which travels back up as a text naming its place. The order counts:
 * parameters and clips are read before layers, because conditions and states look them up in the
 * controller being built. Transition targets become indices once a layer's states are all known,
 * and conditions get their slot numbers last. AnimatorControllers::Get feeds files through the
 * same parser and hands out shared, read-only results.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"
#include "engine/data/JsonText.h"

namespace ish {

// The result points into the parameters vector, so it holds only until that vector changes. Null
// means no parameter has that name.
const AnimatorParameter* AnimatorController::FindParameter(const std::string& n) const {
  for (auto& p : parameters)
    if (p.name == n) return &p;
  return nullptr;
}

// A layer out of range gives -1 just like an unknown state, so callers may pass an unchecked layer
// number but can't tell the two cases apart.
int AnimatorController::FindState(int layer, const std::string& state) const {
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
  auto& st = layers[static_cast<size_t>(layer)].states;
  for (size_t i = 0; i < st.size(); ++i)
    if (st[i].name == state) return static_cast<int>(i);
  return -1;
}

namespace {

// Each reader returns an error text with its place, or empty.
using Err = std::string;

// Optional keys fall back to defaults when absent, so a misspelt one would otherwise pass
// unnoticed. Callers check that obj is an object first. The first stranger found ends the read,
// with the accepted keys listed in the text.
Err Unknown(const Json& obj, std::initializer_list<const char*> allowed, const std::string& at) {
  for (auto& [k, v] : obj.items()) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || k == a;
    if (!ok) {
      std::string list;
      for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + a;
      return at + ": unknown key " + k + " (expected " + list + ")";
    }
  }
  return {};
}

// A number a float holds: beyond that it would turn into infinity and every time it touches.
bool FitsFloat(const Json& j) { return j.is_number() && std::isfinite(j.get<double>()) && std::fabs(j.get<double>()) <= FLT_MAX; }

// out is written only on success, so a failed read leaves its default alone. The range is tested
// on the double, before narrowing: 1e39 is finite as a double but above FLT_MAX, about 3.4e38, and
// gets its own message.
Err Number(const Json& j, const std::string& at, float& out, bool nonNegative) {
  if (!j.is_number() || !std::isfinite(j.get<double>())) return at + ": expected a number, got " + detail::JsonTypeName(j);
  if (!FitsFloat(j)) return at + ": " + JsonExcerpt(j) + " is beyond the range of a float";
  if (nonNegative && j.get<double>() < 0) return at + ": must be 0 or more";
  out = j.get<float>();
  return {};
}

// A parameter is written either as a bare type name or as an object with type and default. Object
// keys are unique in the parsed JSON, so no check for duplicate names is needed.
Err ReadParameters(const Json& j, AnimatorController& c) {
  if (!j.is_object()) return "parameters: expected an object of name: type";
  for (auto& [name, v] : j.items()) {
    std::string at = "parameters." + name;
    AnimatorParameter p;
    p.name = name;
    // Points into j instead of copying. It stays null when no default is written, which leaves the
    // zero or false that AnimatorParameter starts with.
    const Json* def = nullptr;
    std::string type;
    if (v.is_string()) type = v.get<std::string>();
    else if (v.is_object()) {
      if (Err e = Unknown(v, {"type", "default"}, at); !e.empty()) return e;
      if (!v.contains("type") || !v["type"].is_string()) return at + ".type: expected \"bool\", \"float\", \"int\" or \"trigger\"";
      type = v["type"].get<std::string>();
      if (v.contains("default")) def = &v["default"];
    } else {
      return at + ": expected a type name or {type, default}";
    }
    if (type == "bool") p.type = AnimatorParameterType::Bool;
    else if (type == "float") p.type = AnimatorParameterType::Float;
    else if (type == "int") p.type = AnimatorParameterType::Int;
    else if (type == "trigger") p.type = AnimatorParameterType::Trigger;
    else return at + ": unknown type \"" + type + "\" (bool, float, int, trigger)";
    if (def) {
      // A trigger matches none of these branches, so a default on it is an error. A float also
      // takes whole numbers, 2 as well as 2.5, while an int refuses 2.5.
      bool ok = (p.type == AnimatorParameterType::Bool && def->is_boolean()) ||
                (p.type == AnimatorParameterType::Float && FitsFloat(*def)) ||
                (p.type == AnimatorParameterType::Int && def->is_number_integer());
      if (!ok) return at + ".default: does not fit a " + type;
      if (p.type == AnimatorParameterType::Bool) p.b = def->get<bool>();
      if (p.type == AnimatorParameterType::Float) p.f = def->get<float>();
      if (p.type == AnimatorParameterType::Int) p.i = def->get<int>();
    }
    c.parameters.push_back(p);
  }
  return {};
}

// The parameter's type decides which comparisons are legal, so c must already hold its parameters
// when this runs.
Err ReadCondition(const Json& j, const std::string& at, const AnimatorController& c, AnimatorCondition& out) {
  if (!j.is_object()) return at + ": expected {parameter, ...}";
  if (Err e = Unknown(j, {"parameter", "equals", "notEqual", "greater", "less"}, at); !e.empty()) return e;
  if (!j.contains("parameter") || !j["parameter"].is_string()) return at + ".parameter: expected a parameter name";
  out.parameter = j["parameter"].get<std::string>();
  const AnimatorParameter* p = c.FindParameter(out.parameter);
  if (!p) return at + ".parameter: no parameter named \"" + out.parameter + "\"";
  // With at most one comparison present, the later chains of contains() can test the keys in any
  // order and still find the right one.
  int tests = 0;
  for (const char* k : {"equals", "notEqual", "greater", "less"}) tests += j.contains(k) ? 1 : 0;
  if (tests > 1) return at + ": one of equals, notEqual, greater, less";
  bool isBool = p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger;
  // No comparison means "is set", which suits bools and triggers. A number has no such reading, so
  // it must name a comparison.
  if (tests == 0) {
    if (!isBool) return at + ": a " + std::string(p->type == AnimatorParameterType::Int ? "int" : "float") +
                        " parameter needs equals, notEqual, greater or less";
    out.mode = ConditionMode::If;
    return {};
  }
  if (p->type == AnimatorParameterType::Trigger) return at + ": a trigger condition is just {\"parameter\": name}";
  if (p->type == AnimatorParameterType::Bool) {
    if (j.contains("greater") || j.contains("less")) return at + ": a bool is compared with equals or notEqual";
    const Json& v = j.contains("equals") ? j["equals"] : j["notEqual"];
    if (!v.is_boolean()) return at + ": compare a bool with true or false";
    // Folds four spellings into two modes. {"equals": false} gives false == true, so IfNot;
    // {"notEqual": false} gives false == false, so If.
    bool want = v.get<bool>() == j.contains("equals");
    out.mode = want ? ConditionMode::If : ConditionMode::IfNot;
    return {};
  }
  // Only int and float parameters get this far. Both compare against a float threshold, and it may
  // be negative, hence the false passed to Number.
  const char* key = j.contains("equals") ? "equals" : j.contains("notEqual") ? "notEqual" : j.contains("greater") ? "greater" : "less";
  if (Err e = Number(j[key], at + "." + key, out.threshold, false); !e.empty()) return e;
  std::string k = key;
  out.mode = k == "equals" ? ConditionMode::Equals : k == "notEqual" ? ConditionMode::NotEqual
           : k == "greater" ? ConditionMode::Greater : ConditionMode::Less;
  return {};
}

// Stores the target by name only; toIndex stays -1 until ReadLayer resolves it against the layer's
// states.
Err ReadTransitions(const Json& j, const std::string& at, const AnimatorController& c, std::vector<AnimatorTransition>& out) {
  if (!j.is_array()) return at + ": expected an array of transitions";
  for (size_t i = 0; i < j.size(); ++i) {
    std::string here = at + "[" + std::to_string(i) + "]";
    const Json& t = j[i];
    if (!t.is_object()) return here + ": expected {to, conditions, exitTime}";
    if (Err e = Unknown(t, {"to", "conditions", "exitTime", "duration"}, here); !e.empty()) return e;
    AnimatorTransition tr;
    if (!t.contains("to") || !t["to"].is_string()) return here + ".to: expected a state name";
    tr.to = t["to"].get<std::string>();
    // A written exitTime must be 0 or more, so a negative value can only mean that the key was
    // left out. The check for transitions without any trigger relies on that.
    if (t.contains("exitTime")) {
      if (Err e = Number(t["exitTime"], here + ".exitTime", tr.exitTime, true); !e.empty()) return e;
    }
    if (t.contains("duration")) {
      if (Err e = Number(t["duration"], here + ".duration", tr.duration, true); !e.empty()) return e;
    }
    if (t.contains("conditions")) {
      if (!t["conditions"].is_array()) return here + ".conditions: expected an array";
      for (size_t k = 0; k < t["conditions"].size(); ++k) {
        AnimatorCondition cond;
        if (Err e = ReadCondition(t["conditions"][k], here + ".conditions[" + std::to_string(k) + "]", c, cond); !e.empty()) return e;
        tr.conditions.push_back(cond);
      }
    }
    // It would fire every frame, bouncing between states.
    if (tr.conditions.empty() && tr.exitTime < 0) return here + ": a transition needs conditions or an exitTime";
    out.push_back(tr);
  }
  return {};
}

// Checks the time only against 0. The upper bound depends on the state's length, which ReadState
// knows and tests.
Err ReadEvent(const Json& j, const std::string& at, AnimationEventDef& out) {
  if (!j.is_object()) return at + ": expected {time, function, arg}";
  if (Err e = Unknown(j, {"time", "function", "arg"}, at); !e.empty()) return e;
  if (!j.contains("time")) return at + ".time: missing (seconds into the clip)";
  if (Err e = Number(j["time"], at + ".time", out.time, true); !e.empty()) return e;
  if (!j.contains("function") || !j["function"].is_string() || j["function"].get<std::string>().empty())
    return at + ".function: expected a method name";
  out.function = j["function"].get<std::string>();
  if (j.contains("arg")) {
    const Json& a = j["arg"];
    // Integers are tested before FitsFloat, which would accept them too: 3 becomes an int argument
    // and 3.0 a float one.
    if (a.is_boolean()) out.arg = Arg(a.get<bool>());
    else if (a.is_number_integer()) out.arg = Arg(a.get<int>());
    else if (FitsFloat(a)) out.arg = Arg(a.get<float>());
    else if (a.is_string()) out.arg = Arg(a.get<std::string>());
    else return at + ".arg: expected an integer, number, string or bool";
  }
  return {};
}

// Length is read before clip and events because both are checked against it; without the key the
// default of 1 second applies. The transitions key is accepted here but left for ReadLayer to
// read.
Err ReadState(const Json& j, const std::string& at, const AnimatorController& c, AnimatorStateDef& out) {
  if (!j.is_object()) return at + ": expected a state record";
  if (Err e = Unknown(j, {"name", "length", "loop", "speed", "clip", "events", "transitions"}, at); !e.empty()) return e;
  if (!j.contains("name") || !j["name"].is_string()) return at + ".name: expected a state name";
  out.name = j["name"].get<std::string>();
  if (j.contains("length")) {
    if (Err e = Number(j["length"], at + ".length", out.length, true); !e.empty()) return e;
  }
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) return at + ".loop: expected true or false";
    out.loop = j["loop"].get<bool>();
  }
  if (j.contains("speed")) {
    if (Err e = Number(j["speed"], at + ".speed", out.speed, false); !e.empty()) return e;
  }
  // The name becomes an index into c.clips, with the struct's -1 marking "not found". The check on
  // the last key leaves a slack of 0.0001 s for rounding: at length 1, a key at 1.00005 passes and
  // one at 1.01 fails.
  if (j.contains("clip")) {
    if (!j["clip"].is_string()) return at + ".clip: expected a clip name";
    std::string name = j["clip"].get<std::string>();
    for (size_t i = 0; i < c.clips.size(); ++i)
      if (c.clips[i].name == name) out.clip = static_cast<int>(i);
    if (out.clip < 0) return at + ".clip: no clip named \"" + name + "\" in clips";
    // A key past the end would never be reached; it is a slip in the data.
    if (c.clips[static_cast<size_t>(out.clip)].lastKey > out.length + 1e-4f)
      return at + ".clip: clip \"" + name + "\" has keys up to " + fmt::format("{}", c.clips[static_cast<size_t>(out.clip)].lastKey) +
             " s, past the state's length " + fmt::format("{}", out.length);
  }
  if (j.contains("events")) {
    if (!j["events"].is_array()) return at + ".events: expected an array";
    for (size_t i = 0; i < j["events"].size(); ++i) {
      AnimationEventDef ev;
      std::string here = at + ".events[" + std::to_string(i) + "]";
      if (Err e = ReadEvent(j["events"][i], here, ev); !e.empty()) return e;
      // An event exactly at the end is allowed. This runs before the sort, so the index in the
      // error is the event's place as written.
      if (ev.time > out.length) return here + ".time: past the clip's length " + fmt::format("{}", out.length);
      out.events.push_back(ev);
    }
    // The stable sort keeps events with equal times in the order they were written.
    std::stable_sort(out.events.begin(), out.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
  }
  return {};
}

// Only reads from c; the caller appends the finished layer. Both the layers array and the
// one-layer form come through here.
Err ReadLayer(const Json& j, const std::string& at, AnimatorController& c, AnimatorLayerDef& out) {
  if (!j.is_object()) return at + ": expected a layer record";
  if (Err e = Unknown(j, {"name", "weight", "weightFade", "ikPass", "defaultState", "states", "anyState"}, at); !e.empty())
    return e;
  if (j.contains("name")) {
    if (!j["name"].is_string()) return at + ".name: expected a string";
    out.name = j["name"].get<std::string>();
  }
  // A negative weight is an error, but one above 1 is brought down: 1.5 is stored as 1.
  if (j.contains("weight")) {
    if (Err e = Number(j["weight"], at + ".weight", out.weight, true); !e.empty()) return e;
    out.weight = Clamp01(out.weight);
  }
  if (j.contains("weightFade")) {
    if (Err e = Number(j["weightFade"], at + ".weightFade", out.weightFade, true); !e.empty()) return e;
    if (out.weightFade < 0 || out.weightFade > 60) return at + ".weightFade: expected seconds from 0 to 60";
  }
  if (j.contains("ikPass")) {
    if (!j["ikPass"].is_boolean()) return at + ".ikPass: expected true or false";
    out.ikPass = j["ikPass"].get<bool>();
  }
  // A missing list counts as empty. Each state read below is either appended or ends the parse, so
  // out.states[i] always matches states[i], and the transition loop depends on that.
  const Json states = j.value("states", Json::array());
  if (!states.is_array()) return at + ".states: expected an array";
  for (size_t i = 0; i < states.size(); ++i) {
    AnimatorStateDef s;
    std::string here = at + ".states[" + std::to_string(i) + "]";
    if (Err e = ReadState(states[i], here, c, s); !e.empty()) return e;
    // Transitions and defaultState refer to states by name, so two alike in a layer would be
    // ambiguous.
    for (auto& other : out.states)
      if (other.name == s.name) return here + ".name: a second state named \"" + s.name + "\"";
    out.states.push_back(s);
  }
  // Transitions are read once every state is known, so they can point forwards.
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].contains("transitions")) {
      std::string here = at + ".states[" + std::to_string(i) + "].transitions";
      if (Err e = ReadTransitions(states[i]["transitions"], here, c, out.states[i].transitions); !e.empty()) return e;
    }
  if (j.contains("anyState"))
    if (Err e = ReadTransitions(j["anyState"], at + ".anyState", c, out.anyState); !e.empty()) return e;
  // Looks only among this layer's states, so a transition can't lead into another layer. It relies
  // on toIndex starting at -1 to notice a name that matched nothing.
  auto resolve = [&](std::vector<AnimatorTransition>& list, const std::string& where) -> Err {
    for (size_t k = 0; k < list.size(); ++k) {
      auto& t = list[k];
      for (size_t s = 0; s < out.states.size(); ++s)
        if (out.states[s].name == t.to) t.toIndex = static_cast<int>(s);
      if (t.toIndex < 0) return where + "[" + std::to_string(k) + "].to: no state named \"" + t.to + "\"";
    }
    return {};
  };
  for (size_t i = 0; i < out.states.size(); ++i)
    if (Err e = resolve(out.states[i].transitions, at + ".states[" + std::to_string(i) + "].transitions"); !e.empty()) return e;
  if (Err e = resolve(out.anyState, at + ".anyState"); !e.empty()) return e;
  if (j.contains("defaultState")) {
    if (!j["defaultState"].is_string()) return at + ".defaultState: expected a state name";
    std::string name = j["defaultState"].get<std::string>();
    // The preset 0 is a valid index, so without this reset an unknown name would quietly select
    // the first state. When the key is absent, 0 stays.
    out.defaultState = -1;
    for (size_t s = 0; s < out.states.size(); ++s)
      if (out.states[s].name == name) out.defaultState = static_cast<int>(s);
    if (out.defaultState < 0) return at + ".defaultState: no state named \"" + name + "\"";
  }
  return {};
}

}  // namespace

// Everything is built in a local controller and moved out at the end, so out keeps its old content
// on any error.
std::string ParseController(const Json& j, AnimatorController& out) {
  AnimatorController c;
  if (!j.is_object()) return "expected a controller record";
  // Keys that mark the one-layer form. The name key is not among them, since it names the
  // controller in both forms.
  bool single = j.contains("states") || j.contains("anyState") || j.contains("defaultState") || j.contains("ikPass");
  if (single && j.contains("layers")) return "give either layers or one layer's states, not both";
  if (Err e = Unknown(j, {"name", "parameters", "clips", "layers", "states", "anyState", "defaultState", "ikPass"}, "controller");
      !e.empty())
    return e;
  if (j.contains("name")) {
    if (!j["name"].is_string()) return "name: expected a string";
    c.name = j["name"].get<std::string>();
  }
  if (j.contains("parameters"))
    if (Err e = ReadParameters(j["parameters"], c); !e.empty()) return e;
  if (j.contains("clips"))
    if (Err e = ParseClips(j["clips"], c.clips, c.parts); !e.empty()) return e;
  // Gathers, for each part, the properties touched by at least one clip. If one clip moves a
  // part's position and another its rotation, the part ends up with both bits, and AnimatorPose
  // restores and writes just those.
  c.partMasks.assign(c.parts.size(), 0);
  for (const AnimationClipDef& clip : c.clips)
    for (const ClipCurve& curve : clip.curves) c.partMasks[static_cast<size_t>(curve.part)] |= PropertyBit(curve.property);
  // Repacks the short form as a layer record so that ReadLayer serves both. Absent keys are not
  // copied, because a null would fail its type checks. Errors then say layers[0] although the data
  // has no layers key.
  if (single) {
    Json layer = Json::object();
    for (const char* k : {"states", "anyState", "defaultState", "ikPass"})
      if (j.contains(k)) layer[k] = j[k];
    layer["name"] = "Base Layer";
    AnimatorLayerDef l;
    if (Err e = ReadLayer(layer, "layers[0]", c, l); !e.empty()) return e;
    c.layers.push_back(l);
  } else if (j.contains("layers")) {
    if (!j["layers"].is_array()) return "layers: expected an array";
    for (size_t i = 0; i < j["layers"].size(); ++i) {
      AnimatorLayerDef l;
      if (Err e = ReadLayer(j["layers"][i], "layers[" + std::to_string(i) + "]", c, l); !e.empty()) return e;
      c.layers.push_back(l);
    }
  }
  for (AnimatorLayerDef& l : c.layers) {
    // Numbers run on across transitions and layers. If a layer's states hold 2 and 1 conditions
    // and its anyState 1, they get slots 0, 1, 2 and 3, and the next layer starts at 4. The final
    // count is the size an array of condition values needs.
    auto number = [&c](std::vector<AnimatorTransition>& list) {
      for (AnimatorTransition& t : list)
        for (AnimatorCondition& cond : t.conditions) cond.slot = c.conditionSlots++;
    };
    for (AnimatorStateDef& s : l.states) number(s.transitions);
    number(l.anyState);
  }
  // Kept whole because ToJson returns it instead of rebuilding the record from the parsed fields.
  c.source = j;
  out = std::move(c);
  return {};
}

// Null stands for an empty controller, the same form ToJson gives for one.
std::string FieldTraits<AnimatorController>::FromJson(AnimatorController& c, const Json& j, RefContext&) {
  if (j.is_null()) { c = {}; return {}; }
  return ParseController(j, c);
}

// ---- the library ----

namespace {
bool PlainName(const std::string& n) {
  if (n.empty() || n == "." || n == "..") return false;
  // Path separators are refused by not being listed, and two dots in a row are refused anywhere,
  // even in "a..b". The cast matters because isalnum is undefined for negative char values.
  return std::all_of(n.begin(), n.end(), [](char ch) {
    return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-' || ch == ' ' || ch == '.';
  }) && n.find("..") == std::string::npos;
}
}  // namespace

// The cache is asked first, so a name registered through Add is found even if PlainName would
// refuse it. Failures are not cached, so a later call reads the file again. err is written only on
// failure.
std::shared_ptr<const AnimatorController> AnimatorControllers::Get(const std::string& name, std::string& err) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  // Names come from scene data; keep them inside the controllers folder.
  if (!PlainName(name)) {
    err = "controller name \"" + name + "\" is not a plain file name";
    return nullptr;
  }
  std::filesystem::path root = root_.empty() ? DefaultDataRoot() / "animators" : root_;
  std::filesystem::path file = root / (name + ".json");
  Json j;
  if (std::string e = DataStore::ReadJson(file, j); !e.empty()) {
    err = e;
    return nullptr;
  }
  auto c = std::make_shared<AnimatorController>();
  if (std::string e = ParseController(j, *c); !e.empty()) {
    err = file.string() + ": " + e;
    return nullptr;
  }
  // Filled in before the controller enters the cache, since from then on it is shared as const.
  if (c->name.empty()) c->name = name;
  cache_[name] = c;
  return c;
}

// Replaces an entry of the same name. Whoever already holds the old pointer keeps the old
// controller.
void AnimatorControllers::Add(const std::string& name, AnimatorController c) {
  if (c.name.empty()) c.name = name;
  cache_[name] = std::make_shared<const AnimatorController>(std::move(c));
}

// An engine without its own module gets the static one, built on first use with an empty root,
// which Get reads as the default folder.
AnimatorControllers& AnimatorControllers::Of(const Engine& e) {
  if (auto* m = e.GetModule<AnimatorControllers>()) return *m;
  static AnimatorControllers shared;  // controllers are read-only data: one cache serves all engines
  return shared;
}

}  // namespace ish
