// Reading, writing and calling through the reflection registry: get, set, call.
#include <cstdint>
#include <functional>

#include "app/console/Session.h"
#include "engine/data/JsonText.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ish::console {

namespace {
// Reads, writes and calls members of live components through their TypeInfo, for the get, set and
// call commands. All three resolve PATH and COMPONENT to a Target first, and an empty Target means
// the error text has been filled in. Get and Set go on to a FieldInfo and share FieldReply, which
// reads the field and adds the content of text and image references. Call turns each argument word
// into a list of possible readings and looks for a bound method that accepts one of them.
struct Target {
  Component* component = nullptr;
  const TypeInfo* type = nullptr;
};

// A null component in the result is the sign of failure, with the reason in err; callers must test
// it before using type.
Target FindTarget(Session& s, const Args& a, std::string& err) {
  GameObject* g = s.Object(a[0], err);
  if (!g) return {};
  Component* c = s.ComponentOn(*g, a[1], err);
  if (!c) return {};
  return {c, c->type()};
}

// Remembers the objects it writes, in order, so a widget reference can be read as its content.
class RecordingRefs : public ConsoleRefs {
 public:
  using ConsoleRefs::ConsoleRefs;
  // The field's getter calls this while it writes references, so seen ends up holding the objects
  // in the order written. The method is const in the base class, which is why seen has to be
  // mutable.
  std::string Describe(const GameObject* obj) const override {
    seen.push_back(obj);
    return ConsoleRefs::Describe(obj);
  }
  mutable std::vector<const GameObject*> seen;
};

// A text reads as its text and an image as its fill; anything else as its path.
Json WidgetValue(const GameObject* g, bool text) {
  if (!g) return nullptr;
  if (text) {
    const Text* t = g->GetComponent<Text>();
    return t ? Json(t->text) : Json(nullptr);
  }
  const Image* i = g->GetComponent<Image>();
  return i ? Json(i->fillAmount) : Json(nullptr);
}

// For Text and Image references, single or in a list, returns what the widgets show and puts the
// plain paths in *ref. Other types return the getter's JSON and leave *ref alone. A
// list<ref<Text>> that reads ["/A", null, "/B"] gives the text of A, null, and the text of B.
Json ReadField(Session& s, const Target& t, const FieldInfo& f, Json* ref) {
  RecordingRefs refs(s.host(), t.component->gameObject());
  Json raw = f.get(t.type->self(t.component), &refs);
  const bool one = f.typeName == "ref<Text>" || f.typeName == "ref<Image>";
  const bool list = f.typeName == "list<ref<Text>>" || f.typeName == "list<ref<Image>>";
  if (!one && !list) return raw;
  const bool text = f.typeName.find("Text") != std::string::npos;
  *ref = raw;
  size_t next = 0;
  // Pairs each non-null entry with the next recorded object. A null entry doesn't advance next, so
  // this counts on the getter calling Describe for exactly the entries that come out non-null;
  // at() throws if there are too few.
  auto value = [&](const Json& e) { return e.is_null() ? Json(nullptr) : WidgetValue(refs.seen.at(next++), text); };
  if (one) return value(raw);
  Json out = Json::array();
  for (const Json& e : raw) out.push_back(value(e));
  return out;
}

// A long value quoted in an answer: its start is enough to know it again.
std::string Shortened(const std::string& s) { return s.size() <= 80 ? s : s.substr(0, 80) + "..."; }

std::string FieldNames(const TypeInfo& t) {
  std::string s;
  // Walks from the type itself up through its bases, so its own fields are listed before inherited
  // ones.
  for (const TypeInfo* b = &t; b; b = b->Base())
    for (const FieldInfo& f : b->fields) s += (s.empty() ? "" : ", ") + f.name;
  return s.empty() ? "none" : s;
}

const FieldInfo* FindField(const Target& t, const std::string& name, std::string& err) {
  const FieldInfo* f = t.type->FindField(name);
  if (!f) err = t.type->name + " has no field \"" + name + "\" (fields: " + FieldNames(*t.type) + ")";
  return f;
}

// The target of get and set: PATH COMPONENT FIELD.
const FieldInfo* FindTargetField(Session& s, const Args& a, Target& t, std::string& err) {
  t = FindTarget(s, a, err);
  return t.component ? FindField(t, a[2], err) : nullptr;
}

Reply FieldReply(Session& s, const Target& t, const FieldInfo& f) {
  Json ref;
  Json value = ReadField(s, t, f, &ref);
  Reply r = Reply::Ok({{"value", value}});
  // ref stays null for ordinary fields and also for a single widget reference that is itself null,
  // so the key is then left out of the reply.
  if (!ref.is_null()) r.fields["ref"] = ref;
  return r;
}

Reply Get(Session& s, const Args& a) {
  std::string err;
  Target t;
  const FieldInfo* f = FindTargetField(s, a, t, err);
  return f ? FieldReply(s, t, *f) : Reply::Fail(err);
}

Reply Set(Session& s, const Args& a) {
  std::string err;
  Target t;
  const FieldInfo* f = FindTargetField(s, a, t, err);
  if (!f) return Reply::Fail(err);
  // Takes the rest of the line as typed, so JSON with spaces, such as [1, 2, 3], arrives in one
  // piece.
  std::string raw = a.RawFrom(3);
  Json value;
  // JSON is tried first: 12 is written as a number and true as a bool, while hello fails to parse
  // and, being the only value word, is taken as the string "hello". Several words that don't parse
  // are refused.
  if (std::string why = ParseJsonText(raw, value, "value", /*comments=*/false); !why.empty()) {
    // A lone word is taken as a string, so paths and names need no JSON quotes.
    if (a.size() != 4) return Reply::Fail("set: the value is not JSON: " + Shortened(raw) + " (" + why + ")");
    value = a[3];
  }
  ConsoleRefs refs(s.host(), t.component->gameObject());
  err = f->set(t.type->self(t.component), value, refs);
  if (!err.empty()) return Reply::Fail(t.type->name + "." + f->name + ": " + err);
  // Reads the field back after the write, so the answer shows what it holds now rather than what
  // was sent.
  return FieldReply(s, t, *f);
}

// The argument as its text says, most specific reading first; a bare word may still be a
// string when the method takes one.
std::vector<Arg> Readings(Session& s, const Token& tok, std::string& pathErr) {
  const std::string& x = tok.text;
  // Quotes settle the matter: a quoted 5 is the string and is never tried as a number.
  if (tok.quoted) return {Arg(x)};
  std::vector<Arg> out;
  // At most one specific reading is added, then the string below. "5" gives int 5 and "5";
  // "3000000000" is beyond 32 bits, so it gives a double and the string.
  if (x == "true" || x == "false") out.emplace_back(x == "true");
  else if (x == "null") out.emplace_back(Ref<GameObject>());
  else if (std::optional<long long> i = ParseInt(x); i && *i >= INT32_MIN && *i <= INT32_MAX)
    out.emplace_back(static_cast<int>(*i));
  else if (std::optional<double> d = ParseNumber(x)) out.emplace_back(*d);
  else if (x.starts_with("/")) {
    // A missing object isn't an error yet, as the method may take a string that happens to start
    // with a slash. The message is kept for the case where no reading fits.
    if (GameObject* g = s.engine().FindPath(x)) out.emplace_back(g);
    else pathErr = "no object at " + x;
  }
  out.emplace_back(x);
  return out;
}

// Several arguments: every combination of the tokens' readings, most specific first.
Reply CallSeveral(Session& s, const Target& t, const std::string& name, const Args& a) {
  std::vector<std::vector<Arg>> readings;
  std::string pathErr;
  for (size_t i = 3; i < a.size(); ++i) readings.push_back(Readings(s, a.token(i), pathErr));
  std::vector<Arg> pick(readings.size());
  // Depth-first search that fills pick one position at a time. For the words 1 and true it tries
  // (1, true), (1, "true"), ("1", true) and ("1", "true"), so the first argument keeps its most
  // specific reading longest. On success pick is left holding the matching combination, which
  // callArgs then uses.
  std::function<const MethodInfo*(size_t)> search = [&](size_t i) -> const MethodInfo* {
    if (i == readings.size()) return t.type->FindMethodArgs(name, pick);
    for (const Arg& r : readings[i]) {
      pick[i] = r;
      if (const MethodInfo* m = search(i + 1)) return m;
    }
    return nullptr;
  };
  if (const MethodInfo* m = search(0)) return Reply::Ok({{"result", m->callArgs(*t.component, pick)}});
  if (!pathErr.empty()) return Reply::Fail(pathErr);
  return Reply::Fail(t.type->name + "." + name + " takes no " + std::to_string(readings.size()) +
                     " arguments of those kinds");
}

Reply Call(Session& s, const Args& a) {
  std::string err;
  Target t = FindTarget(s, a, err);
  if (!t.component) return Reply::Fail(err);
  const std::string& name = a[2];
  // Found by name alone: it proves that the method exists, and its argument kind words the failure
  // messages at the end.
  const MethodInfo* any = t.type->FindMethod(name);
  if (!any) return Reply::Fail(t.type->name + " has no bound method \"" + name + "\"");
  if (a.size() > 4) return CallSeveral(s, t, name, a);
  // With no argument given, the single default Arg makes the loop run once and look for a method
  // that takes none.
  std::vector<Arg> readings{Arg()};
  std::string pathErr;
  if (a.size() == 4) readings = Readings(s, a.token(3), pathErr);
  for (const Arg& arg : readings) {
    // The first reading that some overload accepts wins and is called at once, so the order set by
    // Readings decides between an int and a string overload.
    if (const MethodInfo* m = t.type->FindMethod(name, arg)) {
      Json result = m->call(*t.component, arg);
      return Reply::Ok({{"result", result}});
    }
  }
  // Comes before the messages about kinds, since a mistyped path is the likelier reason that
  // nothing matched.
  if (!pathErr.empty()) return Reply::Fail(pathErr);
  if (a.size() == 3) return Reply::Fail(t.type->name + "." + name + " takes an argument (" + ToString(any->arg) + ")");
  return Reply::Fail(t.type->name + "." + name + " takes " +
                     (any->arg == ArgKind::None ? std::string("no argument") : std::string(ToString(any->arg))) +
                     ", not " + a[3]);
}

const Registrar kGet{{.name = "get", .usage = "get PATH COMPONENT FIELD",
                      .summary = "a field's value (references read as paths, text and image references as "
                                 "their text and fill)",
                      .minArgs = 3, .maxArgs = 3, .run = Get}};
const Registrar kSet{{.name = "set", .usage = "set PATH COMPONENT FIELD JSON",
                      .summary = "writes a field from JSON (the rest of the line; a lone word is a string)",
                      .minArgs = 4, .maxArgs = kAnyCount, .run = Set}};
const Registrar kCall{{.name = "call", .usage = "call PATH COMPONENT METHOD [ARG...]",
                       .summary = "calls a bound method; each ARG is an int, float, true/false, string or /path",
                       .minArgs = 3, .maxArgs = kAnyCount, .run = Call}};
}  // namespace

}  // namespace ish::console
