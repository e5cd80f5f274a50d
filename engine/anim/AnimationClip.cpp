/*
 * Turns the JSON record of a controller's clips into curves ready for sampling, checking
 * everything on the way. ParseClips walks clips, parts and properties, and hands each key array to
 * ReadKeys, which fills one curve. Part paths become indices into a list shared by all the clips.
 * Errors travel back as text that carries the place built up so far, and the first one ends the
 * parse.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace ish {

namespace {

// Fills the times and values of a curve that starts out empty. An empty key array is an error, so
// on success the curve has at least one key, which the caller relies on. On failure the curve may
// be half filled.
std::string ReadKeys(const Json& keys, const std::string& at, ClipProperty prop, ClipCurve& c) {
  if (!keys.is_array() || keys.empty()) return at + ": expected an array of [time, x, y, z] keys";
  for (size_t k = 0; k < keys.size(); ++k) {
    const Json& key = keys[k];
    std::string here = at + "[" + std::to_string(k) + "]";
    if (!key.is_array() || key.size() != 4) return here + ": expected [time, x, y, z]";
    double v[4];
    for (size_t i = 0; i < 4; ++i) {
      if (!key[i].is_number() || !std::isfinite(key[i].get<double>())) return here + ": expected numbers";
      // Must come before the casts below: converting a double such as 1e39 to float is undefined
      // when it does not fit.
      if (std::fabs(key[i].get<double>()) > FLT_MAX) return here + ": beyond the range of a float";
      v[i] = key[i].get<double>();
    }
    if (v[0] < 0) return here + ": a key's time must be 0 or more";
    if (!c.times.empty() && v[0] <= c.times.back()) return here + ": keys must be in rising time order";
    // Rotations are exempt, since their values are angles, not distances or factors.
    if (prop != ClipProperty::Rotation && std::max({std::fabs(v[1]), std::fabs(v[2]), std::fabs(v[3])}) > 10000)
      return here + ": beyond 10000 on an axis";
    c.times.push_back(static_cast<float>(v[0]));
    Vec3 xyz{static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3])};
    // Either list grows in step with the times, so one index finds both a key's time and its
    // value. Euler angles are converted once here, leaving the samplers only quaternions to blend.
    if (prop == ClipProperty::Rotation) c.rotations.push_back(Quat::Euler(xyz));
    else c.vectors.push_back(xyz);
  }
  return {};
}

// A part path names children below the animated object: "LegL" or "Hips/LegL".
bool PlainPath(const std::string& p) {
  if (p.empty() || p.front() == '/' || p.back() == '/' || p.find("//") != std::string::npos) return false;
  // The match on ".." applies inside names too, so "Leg..L" is refused.
  return p != "." && p.find("./") == std::string::npos && p.find("..") == std::string::npos;
}

}  // namespace

// Neither list is cleared first. After an error, clips finished earlier and any part paths already
// added stay in them.
std::string ParseClips(const Json& j, std::vector<AnimationClipDef>& clips, std::vector<std::string>& parts) {
  if (!j.is_object()) return "clips: expected an object of clip name: {parts}";
  for (auto& [name, cj] : j.items()) {
    std::string at = "clips." + name;
    if (!cj.is_object()) return at + ": expected {\"smooth\": bool, \"parts\": {...}}";
    for (auto& [k, _] : cj.items())
      if (k != "smooth" && k != "parts") return at + ": unknown key " + k + " (expected smooth, parts)";
    AnimationClipDef clip;
    clip.name = name;
    if (cj.contains("smooth")) {
      if (!cj["smooth"].is_boolean()) return at + ".smooth: expected true or false";
      clip.smooth = cj["smooth"].get<bool>();
    }
    if (!cj.contains("parts") || !cj["parts"].is_object()) return at + ".parts: expected {part path: {curves}}";
    for (auto& [path, pj] : cj["parts"].items()) {
      std::string here = at + ".parts." + path;
      if (!PlainPath(path)) return here + ": a part is a path below the animated object, like \"Hips/LegL\"";
      if (!pj.is_object()) return here + ": expected {\"position\" | \"rotation\" | \"scale\": keys}";
      auto found = std::find(parts.begin(), parts.end(), path);
      // Taken before the push, because growing the vector invalidates the iterator. A new path
      // gets the old size as its index: with two parts known, the third becomes 2. A later clip
      // naming the same path reuses that index.
      int part = static_cast<int>(found - parts.begin());
      if (found == parts.end()) parts.push_back(path);
      for (auto& [prop, keys] : pj.items()) {
        ClipCurve c;
        c.part = part;
        if (prop == "position") c.property = ClipProperty::Position;
        else if (prop == "rotation") c.property = ClipProperty::Rotation;
        else if (prop == "scale") c.property = ClipProperty::Scale;
        else return here + ": unknown curve " + prop + " (expected position, rotation, scale)";
        if (std::string e = ReadKeys(keys, here + "." + prop, c.property, c); !e.empty()) return e;
        // Has to read the times before the curve is moved away. The clip ends up with the largest
        // last key among its curves, or 0 if it has none.
        clip.lastKey = std::max(clip.lastKey, c.times.back());
        clip.curves.push_back(std::move(c));
      }
    }
    // Reached only when every curve was read, so a clip that fails is not added.
    clips.push_back(std::move(clip));
  }
  return {};
}

}  // namespace ish
