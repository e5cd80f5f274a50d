#pragma once
// Animation clips: keyed curves that move an animated object's parts (children named by path)
// through position, rotation and scale. A controller holds its clips and the list of part paths
// they name; each curve keeps the index of its part, so sampling a frame needs no name lookups.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace ish {

enum class ClipProperty : uint8_t { Position = 0, Rotation = 1, Scale = 2 };

// The bit of a property in a part's mask.
constexpr uint8_t PropertyBit(ClipProperty p) { return static_cast<uint8_t>(1u << static_cast<unsigned>(p)); }

struct ClipCurve {
  int part = -1;                               ///< index into the controller's part paths
  ClipProperty property = ClipProperty::Rotation;
  std::vector<float> times;                    ///< seconds into the clip, rising
  std::vector<Vec3> vectors;                   ///< position or scale keys
  std::vector<Quat> rotations;                 ///< rotation keys (written as euler degrees)
};

struct AnimationClipDef {
  std::string name;
  bool smooth = false;  ///< eases in and out of every key; default: straight between keys
  float lastKey = 0;    ///< seconds of the latest key
  std::vector<ClipCurve> curves;
};

// Turns from `a` towards `b` by `t` (0..1) the shorter way. A normalised blend rather than an
// even turn: within half a degree of it for turns up to 90 degrees (a tenth at 45), and free
// of trigonometry, which matters with every limb of every animator sampled each frame.
inline Quat BlendRotation(Quat a, Quat b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  float s = d < 0 ? -t : t, r = 1 - t;
  Quat q{a.x * r + b.x * s, a.y * r + b.y * s, a.z * r + b.z * s, a.w * r + b.w * s};
  float m = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (m < 1e-12f) return b;
  float inv = 1.0f / std::sqrt(m);
  return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
}

namespace detail {
// The key segment holding `t` and how far into it: i is the segment's first key.
struct ClipSegment {
  size_t i = 0;
  float f = 0;
};

inline ClipSegment FindSegment(const std::vector<float>& times, float t, bool smooth) {
  if (times.size() < 2 || t <= times.front()) return {0, 0};
  if (t >= times.back()) return {times.size() - 1, 0};
  size_t hi = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
  size_t lo = hi - 1;
  float span = times[hi] - times[lo];
  float f = span > 0 ? (t - times[lo]) / span : 1.0f;
  if (smooth) f = f * f * (3 - 2 * f);
  return {lo, f};
}

// FindSegment, starting from the segment found last time (`hint`, kept by the caller): time
// mostly moves forward a little, so the search is a compare or two; it falls back to the full
// search when time went back. The segment is the same one, so the sample is the same.
[[gnu::always_inline]] inline ClipSegment FindSegmentFrom(const std::vector<float>& times, float t, bool smooth, uint32_t& hint) {
  const size_t n = times.size();
  if (n < 2 || t <= times.front()) return {0, 0};
  if (t >= times.back()) return {n - 1, 0};
  size_t lo = hint;
  if (lo + 1 < n && times[lo] <= t) {
    while (times[lo + 1] <= t) ++lo;  // stops before the last key: t < times.back()
  } else {
    lo = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
  }
  hint = static_cast<uint32_t>(lo);
  const size_t hi = lo + 1;
  float span = times[hi] - times[lo];
  float f = span > 0 ? (t - times[lo]) / span : 1.0f;
  if (smooth) f = f * f * (3 - 2 * f);
  return {lo, f};
}

}  // namespace detail

// Samples one curve at `t` seconds: held before the first key and after the last. Inline: every
// animated part of every animator is sampled each frame.
inline Vec3 SampleVector(const ClipCurve& c, float t, bool smooth) {
  if (c.vectors.empty()) return {};
  detail::ClipSegment s = detail::FindSegment(c.times, t, smooth);
  if (s.i + 1 >= c.vectors.size()) return c.vectors[s.i];
  return Lerp(c.vectors[s.i], c.vectors[s.i + 1], s.f);
}

inline Quat SampleRotation(const ClipCurve& c, float t, bool smooth) {
  if (c.rotations.empty()) return {};
  detail::ClipSegment s = detail::FindSegment(c.times, t, smooth);
  if (s.i + 1 >= c.rotations.size()) return c.rotations[s.i];
  return BlendRotation(c.rotations[s.i], c.rotations[s.i + 1], s.f);
}



// Reads the controller's "clips" record ({name: {"smooth": bool, "parts": {path: {"position" |
// "rotation" | "scale": [[t, x, y, z], ...]}}}). New part paths are appended to `parts`.
// Empty string, or the first error with its place ("clips.Walk.parts.LegL.rotation[2]: ...").
std::string ParseClips(const Json& j, std::vector<AnimationClipDef>& clips, std::vector<std::string>& parts);

}  // namespace ish
