/*
 * Reads key bindings from JSON and checks them strictly, so a mistake in the file is reported with
 * its place instead of being dropped. Loading first catches what the parsed tree can no longer
 * show, such as repeated names, and then hands the tree to the parser. There a single checker
 * follows the axes and then the buttons, collecting results in a temporary.
 */
#include "platform/controls/InputBindings.h"

#include <fstream>
#include <set>

#include "platform/controls/InputKeys.h"

namespace ish {

namespace {
// One checker serves a whole parse, so a key used by an axis cannot be used again by a button: "w"
// under an axis and "W" under a button both become "W", and the second is refused with the place
// of the first.
struct Checker {
  std::string file;
  std::map<std::string, std::string> seen;  // key -> where it was bound
  std::string err;

  // Returns false so that a check can report and leave in one statement; the first message is the
  // one kept.
  bool Fail(const std::string& where, const std::string& what) {
    if (err.empty()) err = file + ": " + where + ": " + what;
    return false;
  }
  // On failure the list may already hold the earlier keys, which does no harm because the caller
  // drops its temporary.
  bool Keys(const nlohmann::json& j, const std::string& where, std::vector<std::string>& out) {
    if (!j.is_array()) return Fail(where, "expected a list of key names");
    for (size_t i = 0; i < j.size(); ++i) {
      const std::string at = where + "[" + std::to_string(i) + "]";
      if (!j[i].is_string()) return Fail(at, "expected a key name");
      std::optional<std::string> k = CanonicalKey(j[i].get<std::string>());
      if (!k) return Fail(at, "unknown key name \"" + j[i].get<std::string>() + "\"");
      if (auto it = seen.find(*k); it != seen.end())
        return Fail(at, "key \"" + *k + "\" is already bound at " + it->second);
      seen[*k] = at;
      out.push_back(*k);
    }
    return true;
  }
};
}  // namespace

std::string InputBindings::Parse(const nlohmann::json& j, const std::string& file, InputBindings& out) {
  Checker c{file, {}, {}};
  InputBindings b;
  if (!j.is_object()) return file + ": expected an object with \"axes\" and \"buttons\"";
  for (auto& [k, v] : j.items())
    if (k != "axes" && k != "buttons") return file + ": " + k + ": unknown field (expected \"axes\" or \"buttons\")";
  // Both sections may be absent; an empty object gives no bindings.
  if (j.contains("axes")) {
    const auto& axes = j["axes"];
    if (!axes.is_object()) return file + ": axes: expected an object of axis names";
    for (auto& [name, v] : axes.items()) {
      const std::string at = "axes." + name;
      if (name.empty()) return file + ": axes: an axis needs a name";
      if (!v.is_object()) return file + ": " + at + ": expected {\"negative\": [...], \"positive\": [...]}";
      Axis a;
      for (auto& [side, keys] : v.items()) {
        if (side != "negative" && side != "positive")
          return file + ": " + at + "." + side + ": unknown field (expected \"negative\" or \"positive\")";
        if (!c.Keys(keys, at + "." + side, side == "negative" ? a.negative : a.positive)) return c.err;
      }
      b.axes[name] = std::move(a);
    }
  }
  if (j.contains("buttons")) {
    const auto& buttons = j["buttons"];
    if (!buttons.is_object()) return file + ": buttons: expected an object of button names";
    for (auto& [name, keys] : buttons.items()) {
      if (name.empty()) return file + ": buttons: a button needs a name";
      std::vector<std::string> list;
      if (!c.Keys(keys, "buttons." + name, list)) return c.err;
      b.buttons[name] = std::move(list);
    }
  }
  // Replaces the old bindings whole rather than merging into them. The empty text returned next
  // means success.
  out = std::move(b);
  return {};
}

std::string InputBindings::Load(const std::filesystem::path& file, InputBindings& out) {
  std::ifstream in(file);
  if (!in) return file.string() + ": cannot be read";
  // A name written twice in one object would silently lose one binding: refuse it.
  std::vector<std::set<std::string>> open;
  std::string dup;
  // Keeps one set of names per object still open, so "negative" may appear under two axes but not
  // twice under one. It has to happen during parsing, since the finished tree holds a name once.
  // Returning true keeps every value.
  auto watch = [&](int, nlohmann::json::parse_event_t ev, nlohmann::json& parsed) {
    using E = nlohmann::json::parse_event_t;
    if (ev == E::object_start) open.emplace_back();
    else if (ev == E::object_end && !open.empty()) open.pop_back();
    else if (ev == E::key && !open.empty() && !open.back().insert(parsed.get<std::string>()).second && dup.empty())
      dup = parsed.get<std::string>();
    return true;
  };
  // The last argument turns exceptions off; bad input comes back as a discarded value, tested
  // next.
  nlohmann::json j = nlohmann::json::parse(in, watch, false);
  if (j.is_discarded()) return file.string() + ": not valid JSON";
  if (!dup.empty()) return file.string() + ": \"" + dup + "\" is written twice in one object";
  return Parse(j, file.string(), out);
}

}  // namespace ish
