/*
 * Stores how each unit id should answer, with a default for ids that have no entry, and turns text
 * lines into those entries. Apply splits a line into pairs, edits a copy of the unit's current
 * behaviour and stores it with Set as the last step. The getters lock the mutex themselves and
 * return copies, so a caller's value does not change under it.
 */
#include "platform/ads/AdSettings.h"

#include <charconv>
#include <sstream>
#include <vector>

namespace ish::ads {

UnitBehaviour AdSettings::For(const std::string& unitId) const {
  std::lock_guard lock(mutex_);
  auto it = units_.find(unitId);
  return it == units_.end() ? default_ : it->second;
}

UnitBehaviour AdSettings::Default() const {
  std::lock_guard lock(mutex_);
  return default_;
}

void AdSettings::Set(const std::string& unitId, const UnitBehaviour& b) {
  std::lock_guard lock(mutex_);
  if (unitId == "*") default_ = b;
  else units_[unitId] = b;
}

bool AdSettings::secondarySupported() const {
  std::lock_guard lock(mutex_);
  return secondarySupported_;
}

void AdSettings::SetSecondarySupported(bool on) {
  std::lock_guard lock(mutex_);
  secondarySupported_ = on;
}

namespace {
// The whole string must be a number: "3s" stops at the s and is refused, as is an empty value.
bool ParseNumber(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}
}  // namespace

std::string AdSettings::Apply(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::pair<std::string, std::string>> pairs;
  std::string word, unit;
  // Words end at white space, so a value cannot contain any: "fail=No fill" is refused at the word
  // "fill".
  while (in >> word) {
    auto eq = word.find('=');
    if (eq == std::string::npos || eq == 0) return "expected key=value, got \"" + word + "\"";
    std::string key = word.substr(0, eq), value = word.substr(eq + 1);
    if (key == "unit") unit = value;
    else pairs.emplace_back(key, value);
  }
  if (unit.empty()) return "missing unit=<id> (or unit=*)";
  // Keys left out of the line keep their present values. An id without an entry starts as a copy
  // of the default, and once stored it no longer follows later changes to that default.
  UnitBehaviour b = unit == "*" ? Default() : For(unit);
  for (auto& [key, value] : pairs) {
    double n = 0;
    if (key == "fill") {
      if (value != "0" && value != "1") return "fill must be 0 or 1";
      b.fill = value == "1";
    } else if (key == "latency") {
      if (!ParseNumber(value, n) || n < 0) return "latency must be seconds >= 0";
      b.latency = n;
    } else if (key == "show") {
      if (!ParseNumber(value, n) || n < 0) return "show must be seconds >= 0";
      b.showSeconds = n;
    } else if (key == "reports") {
      if (!ParseNumber(value, n) || n < 0 || n > 10 || n != static_cast<int>(n)) return "reports must be 0..10";
      b.completionReports = static_cast<int>(n);
    } else if (key == "completion") {
      if (!ParseCompletion(value, b.completion)) return "completion must be completed, skipped or unknown";
    } else if (key == "fail") {
      b.failMessage = value;
    } else {
      return "unknown setting \"" + key + "\"";
    }
  }
  // Reached only when every pair was accepted, so a refused line changes nothing; if a key came
  // twice, the later one holds.
  Set(unit, b);
  return {};
}

std::string Describe(const UnitBehaviour& b) {
  // Indexed by the enum's value, so the order must match ShowCompletion: Completed is 0, Skipped
  // 1, Unknown 2.
  static const char* words[] = {"completed", "skipped", "unknown"};
  std::ostringstream o;
  o << "fill=" << (b.fill ? 1 : 0) << " latency=" << b.latency << " fail=" << b.failMessage
    << " completion=" << words[static_cast<int>(b.completion)] << " reports=" << b.completionReports << " show=" << b.showSeconds;
  return o.str();
}

std::string AdSettings::Describe() const {
  std::lock_guard lock(mutex_);
  std::string out = "unit=* " + ads::Describe(default_);
  for (auto& [id, b] : units_) out += "\nunit=" + id + " " + ads::Describe(b);
  return out;
}

}  // namespace ish::ads
