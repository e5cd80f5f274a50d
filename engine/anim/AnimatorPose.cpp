/*
 * Samples animation clips and blends them onto the transforms of an object tree. Bind comes first:
 * it finds the controller's parts, records their rest values and prepares lists per clip. A frame
 * then goes either through Begin, one Layer call per layer and Write, with pose_ gathering the
 * result, or through Alone when there is a single layer. Transforms are held as raw pointers,
 * which Resolve rebuilds whenever the engine's tree version has changed.
 */
#include "engine/anim/AnimatorPose.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace ish {

// The rest pose is whatever the transforms hold at this moment, so binding in the middle of an
// animation would freeze that pose as rest. A part that isn't found is reported but keeps its
// slot, so that the curves' part numbers still fit the arrays.
std::vector<std::string> AnimatorPose::Bind(GameObject& root, const AnimatorController& c) {
  std::vector<std::string> missing;
  size_t n = c.parts.size();
  parts_.assign(n, Part{});
  rest_.assign(n, Pose{});
  for (size_t i = 0; i < n; ++i) {
    parts_[i].mask = c.partMasks[i];
    Transform* t = root.transform().Find(c.parts[i]);
    if (!t) {
      missing.push_back(c.parts[i]);
      continue;
    }
    parts_[i].object = Ref<GameObject>(t->gameObject());
    rest_[i] = {t->localPosition, t->localRotation, t->localScale};
  }
  engine_ = &root.engine();
  pose_.assign(n, Pose{});
  from_.assign(n, Pose{});
  to_.assign(n, Pose{});
  fromMask_.assign(n, 0);
  toMask_.assign(n, 0);
  touched_.clear();
  touched_.reserve(n);
  // A clip's number is later worked out from its address relative to this pointer, so the
  // controller's clips must stay in place while this pose is bound.
  clips_ = c.clips.data();
  hintStart_.clear();
  // Gives each curve of each clip its own search hint in one flat array. Clips with 3 and 2 curves
  // start at 0 and 3, and hints_ holds 5 entries.
  size_t curves = 0;
  for (const AnimationClipDef& clip : c.clips) {
    hintStart_.push_back(curves);
    curves += clip.curves.size();
  }
  hints_.assign(curves, 0);
  restStart_.clear();
  restWrites_.clear();
  // Lists, per clip, the properties that other clips move but this one doesn't. LayAlone skips
  // Begin, so without these writes a part would keep the value the previous clip left there.
  std::vector<uint8_t> moved(n);
  for (const AnimationClipDef& clip : c.clips) {
    restStart_.push_back(restWrites_.size());
    std::fill(moved.begin(), moved.end(), 0);
    for (const ClipCurve& curve : clip.curves)
      if (static_cast<size_t>(curve.part) < n) moved[static_cast<size_t>(curve.part)] |= PropertyBit(curve.property);
    for (size_t i = 0; i < n; ++i)
      for (ClipProperty p : {ClipProperty::Position, ClipProperty::Rotation, ClipProperty::Scale})
        if ((parts_[i].mask & PropertyBit(p)) && !(moved[i] & PropertyBit(p)))
          restWrites_.push_back({static_cast<uint32_t>(i), p});
  }
  // One extra entry closes the last range, so clip k always spans restStart_[k] to restStart_[k +
  // 1].
  restStart_.push_back(restWrites_.size());
  Resolve();
  bound_ = true;
  return missing;
}

// Turns object references into direct pointers, with null for an object that is gone. It needs the
// lists Bind prepared, and it notes the tree version so that callers can tell when the pointers
// are stale.
void AnimatorPose::Resolve() {
  targets_.resize(parts_.size());
  for (size_t i = 0; i < parts_.size(); ++i) {
    GameObject* g = parts_[i].object.get();
    targets_[i] = {g ? &g->transform() : nullptr, parts_[i].mask};
  }
  curveTargets_.clear();
  restQuats_.clear();
  restVecs_.clear();
  restQuatStart_.clear();
  restVecStart_.clear();
  for (size_t k = 0; k < hintStart_.size(); ++k) {
    for (const ClipCurve& c : clips_[k].curves) {
      const size_t i = static_cast<size_t>(c.part);
      const bool written = i < targets_.size() && (targets_[i].mask & PropertyBit(c.property));
      // Null entries are kept so that the list stays in step with the clips' curves and hintStart_
      // can index it.
      curveTargets_.push_back(written ? targets_[i].transform : nullptr);
    }
    restQuatStart_.push_back(restQuats_.size());
    restVecStart_.push_back(restVecs_.size());
    for (size_t r = restStart_[k]; r < restStart_[k + 1]; ++r) {
      const RestWrite& w = restWrites_[r];
      Transform* t = targets_[w.part].transform;
      // Writes without a target are dropped here, so these lists get their own start offsets.
      // Splitting rotations from vectors lets LayAlone copy them without a switch.
      if (!t) continue;
      const Pose& rest = rest_[w.part];
      switch (w.property) {
        case ClipProperty::Position: restVecs_.push_back({&t->localPosition, rest.position}); break;
        case ClipProperty::Rotation: restQuats_.push_back({&t->localRotation, rest.rotation}); break;
        case ClipProperty::Scale: restVecs_.push_back({&t->localScale, rest.scale}); break;
      }
    }
  }
  restQuatStart_.push_back(restQuats_.size());
  restVecStart_.push_back(restVecs_.size());
  resolvedAt_ = engine_->treeVersion();
}

void AnimatorPose::Begin() { std::copy(rest_.begin(), rest_.end(), pose_.begin()); }

namespace {
// SampleVector and SampleRotation, from the curve's last segment.
[[gnu::always_inline]] inline Vec3 VectorAt(const ClipCurve& c, float t, bool smooth, uint32_t& hint) {
  if (c.vectors.empty()) return {};
  detail::ClipSegment s = detail::FindSegmentFrom(c.times, t, smooth, hint);
  // At or past the last key there is no next value to blend with, so the last one holds.
  if (s.i + 1 >= c.vectors.size()) return c.vectors[s.i];
  return Lerp(c.vectors[s.i], c.vectors[s.i + 1], s.f);
}

// As VectorAt, but keys are mixed with BlendRotation.
[[gnu::always_inline]] inline Quat RotationAt(const ClipCurve& c, float t, bool smooth, uint32_t& hint) {
  if (c.rotations.empty()) return {};
  detail::ClipSegment s = detail::FindSegmentFrom(c.times, t, smooth, hint);
  if (s.i + 1 >= c.rotations.size()) return c.rotations[s.i];
  return BlendRotation(c.rotations[s.i], c.rotations[s.i + 1], s.f);
}
}  // namespace

void AnimatorPose::Sample(const AnimationClipDef& clip, float t, std::vector<Pose>& into, std::vector<uint8_t>& masks) {
  uint32_t* hint = Hints(clip);
  const bool smooth = clip.smooth;
  for (const ClipCurve& c : clip.curves) {
    // Advances before any skip, so each curve keeps its own hint.
    uint32_t& h = *hint++;
    size_t i = static_cast<size_t>(c.part);
    if (i >= parts_.size()) continue;
    // Must run before the mask is set: only the first curve to touch a part, from either clip,
    // sees both masks at 0, so the part is listed once.
    if ((fromMask_[i] | toMask_[i]) == 0) touched_.push_back(c.part);
    masks[i] |= PropertyBit(c.property);
    switch (c.property) {
      case ClipProperty::Position: into[i].position = VectorAt(c, t, smooth, h); break;
      case ClipProperty::Rotation: into[i].rotation = RotationAt(c, t, smooth, h); break;
      case ClipProperty::Scale: into[i].scale = VectorAt(c, t, smooth, h); break;
    }
  }
}

// A clip names each property of a part once, so with one side sampled every curve blends
// straight into the pose below: the arithmetic of Layer's merged pass with the other side's
// value taken from below, and no masks or lists.
void AnimatorPose::LayOne(const AnimationClipDef& clip, float t, bool fading, float blend, float weight) {
  uint32_t* hint = Hints(clip);
  const bool smooth = clip.smooth;
  for (const ClipCurve& c : clip.curves) {
    uint32_t& h = *hint++;
    size_t i = static_cast<size_t>(c.part);
    if (i >= parts_.size()) continue;
    Pose& p = pose_[i];
    if (c.property == ClipProperty::Rotation) {
      const Quat s = RotationAt(c, t, smooth, h);
      // fading means the clip is the outgoing one, so blend leads from it to the pose below;
      // otherwise blend leads from the pose below to the clip.
      Quat target = fading ? (blend <= 0 ? s : BlendRotation(s, p.rotation, blend))
                           : (blend >= 1 ? s : BlendRotation(p.rotation, s, blend));
      p.rotation = weight >= 1 ? target : BlendRotation(p.rotation, target, weight);
    } else {
      Vec3& v = c.property == ClipProperty::Position ? p.position : p.scale;
      const Vec3 s = VectorAt(c, t, smooth, h);
      // With 0 below, a sample of 10, blend 0.25 and weight 0.5, an outgoing clip gives 7.5 and
      // then 3.75, an incoming one 2.5 and then 1.25.
      v = Lerp(v, fading ? Lerp(s, v, blend) : Lerp(v, s, blend), weight);
    }
  }
}

// Writes straight to the transforms. Stale pointers are renewed first, then the properties this
// clip leaves alone go back to rest, then its curves are laid. blend and weight must already be
// clamped.
void AnimatorPose::LayAlone(const AnimationClipDef& clip, float t, bool fading, float blend, float weight) {
  if (engine_->treeVersion() != resolvedAt_) Resolve();
  const size_t k = static_cast<size_t>(&clip - clips_);
  for (size_t r = restQuatStart_[k]; r < restQuatStart_[k + 1]; ++r) *restQuats_[r].to = restQuats_[r].value;
  for (size_t r = restVecStart_[k]; r < restVecStart_[k + 1]; ++r) *restVecs_[r].to = restVecs_[r].value;
  // The whole clip at full weight, no fade (most frames): its samples are the pose as they are.
  if (!fading && blend >= 1 && weight >= 1) return LayCurves<true>(clip, t, false, 1, 1);
  LayCurves<false>(clip, t, fading, blend, weight);
}

// kWhole drops the rotation blends for a clip that counts in full. In both forms the base is the
// rest value, not what the transform holds now, so results don't build up over frames.
template <bool kWhole>
void AnimatorPose::LayCurves(const AnimationClipDef& clip, float t, bool fading, float blend, float weight) {
  const size_t k = static_cast<size_t>(&clip - clips_);
  uint32_t* hint = Hints(clip);
  Transform* const* target = curveTargets_.data() + hintStart_[k];
  const bool smooth = clip.smooth;
  for (const ClipCurve& c : clip.curves) {
    uint32_t& h = *hint++;
    Transform* tr = *target++;
    if (!tr) continue;
    const Pose& p = rest_[static_cast<size_t>(c.part)];
    if (c.property == ClipProperty::Rotation) {
      const Quat s = RotationAt(c, t, smooth, h);
      if constexpr (kWhole) {
        tr->localRotation = s;
      } else {
        Quat q = fading ? (blend <= 0 ? s : BlendRotation(s, p.rotation, blend))
                        : (blend >= 1 ? s : BlendRotation(p.rotation, s, blend));
        tr->localRotation = weight >= 1 ? q : BlendRotation(p.rotation, q, weight);
      }
    } else {
      const bool position = c.property == ClipProperty::Position;
      const Vec3 v = position ? p.position : p.scale;
      const Vec3 s = VectorAt(c, t, smooth, h);
      (position ? tr->localPosition : tr->localScale) = Lerp(v, fading ? Lerp(s, v, blend) : Lerp(v, s, blend), weight);
    }
  }
}

// Has the effect of Begin, Layer and Write for an animator with one layer. When exactly one clip
// has a share it bypasses pose_, which then keeps older content. With no weight or no clip, the
// long way puts the parts back to rest.
void AnimatorPose::Alone(const AnimationClipDef* from, float fromTime, const AnimationClipDef* to, float toTime,
                         float blend, float weight) {
  if (weight > 0) {  // Layer's reading of its arguments
    const float b = Clamp01(blend);
    const AnimationClipDef* f = !from || b >= 1 ? nullptr : from;
    const AnimationClipDef* g = !to || b <= 0 ? nullptr : to;
    if ((f != nullptr) != (g != nullptr))
      return LayAlone(f ? *f : *g, f ? fromTime : toTime, f != nullptr, b, Clamp01(weight));
  }
  Begin();
  Layer(from, fromTime, to, toTime, blend, weight);
  Write();
}

// Blends onto what pose_ already holds, so the order of calls is the order of layers. A clip whose
// share is zero is dropped before sampling: at blend 1 only the incoming clip remains.
void AnimatorPose::Layer(const AnimationClipDef* from, float fromTime, const AnimationClipDef* to, float toTime,
                         float blend, float weight) {
  if (weight <= 0) return;
  blend = Clamp01(blend);
  weight = Clamp01(weight);
  if (!from || blend >= 1) from = nullptr;
  if (!to || blend <= 0) to = nullptr;
  if (!from && !to) return;
  if (!from || !to) return LayOne(from ? *from : *to, from ? fromTime : toTime, from != nullptr, blend, weight);
  if (from) Sample(*from, fromTime, from_, fromMask_);
  if (to) Sample(*to, toTime, to_, toMask_);
  constexpr uint8_t kPos = PropertyBit(ClipProperty::Position), kRot = PropertyBit(ClipProperty::Rotation),
                    kScale = PropertyBit(ClipProperty::Scale);
  // A property only one side moves fades between that side and the pose below.
  for (int part : touched_) {
    size_t i = static_cast<size_t>(part);
    Pose& p = pose_[i];
    uint8_t fm = fromMask_[i], tm = toMask_[i];
    if ((fm | tm) & kPos) {
      // If only the outgoing clip moves the position, to 4 over 0 below, then blend 0.25 gives 3
      // before the weight is applied.
      Vec3 a = fm & kPos ? from_[i].position : p.position, b = tm & kPos ? to_[i].position : p.position;
      p.position = Lerp(p.position, Lerp(a, b, blend), weight);
    }
    if ((fm | tm) & kRot) {
      Quat a = fm & kRot ? from_[i].rotation : p.rotation, b = tm & kRot ? to_[i].rotation : p.rotation;
      Quat target = blend <= 0 ? a : blend >= 1 ? b : BlendRotation(a, b, blend);
      p.rotation = weight >= 1 ? target : BlendRotation(p.rotation, target, weight);
    }
    if ((fm | tm) & kScale) {
      Vec3 a = fm & kScale ? from_[i].scale : p.scale, b = tm & kScale ? to_[i].scale : p.scale;
      p.scale = Lerp(p.scale, Lerp(a, b, blend), weight);
    }
    // Cleared for the next call, where leftover bits would keep the part off the touched list and
    // bring back old samples.
    fromMask_[i] = toMask_[i] = 0;
  }
  touched_.clear();
}

// Sets only the properties some clip moves, so the rest of each transform stays free for other
// code. It comes after the last Layer call.
void AnimatorPose::Write() {
  constexpr uint8_t kPos = PropertyBit(ClipProperty::Position), kRot = PropertyBit(ClipProperty::Rotation),
                    kScale = PropertyBit(ClipProperty::Scale);
  if (engine_->treeVersion() != resolvedAt_) Resolve();
  const Pose* pose = pose_.data();
  for (const Target& target : targets_) {
    // Steps along with the targets even when one is null, since both arrays are ordered by part.
    const Pose& p = *pose++;
    Transform* t = target.transform;
    if (!t) continue;
    const uint8_t m = target.mask;
    if (m & kPos) t->localPosition = p.position;
    if (m & kRot) t->localRotation = p.rotation;
    if (m & kScale) t->localScale = p.scale;
  }
}

}  // namespace ish
