#pragma once
// The pose an animator gives its object's parts each frame. Parts start from their rest pose
// (their local transforms when first bound); each layer, from the base up, lays its clip over
// what is below by the layer's weight, and during a crossfade the layer's outgoing clip fades
// into the incoming one. A part a clip leaves alone keeps what the layers below gave it.
// Every buffer is sized once at binding, so a frame neither allocates nor looks names up.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"

namespace ish {

class AnimatorPose {
 public:
  // Finds the controller's parts below `root` and keeps their rest pose; the paths not found
  // are returned (those parts are left alone).
  std::vector<std::string> Bind(GameObject& root, const AnimatorController& c);
  bool bound() const { return bound_; }

  // Starts a frame from the rest pose.
  void Begin();
  // One layer: `from` at `fromTime` fading into `to` at `toTime` by `blend` (0: all `from`, 1:
  // all `to`), laid over the layers below by `weight`. Either clip may be null (no clip: the
  // pose below shows through).
  void Layer(const AnimationClipDef* from, float fromTime, const AnimationClipDef* to, float toTime, float blend,
             float weight);
  // Writes the pose into the parts' local transforms (only the properties some clip moves).
  void Write();
  // Begin, Layer and Write for a frame where this is the only layer laying anything. With one
  // clip to lay it goes straight into the parts, the rest pose written where the clip leaves
  // them: the same values, without the pass over the whole pose on either side.
  void Alone(const AnimationClipDef* from, float fromTime, const AnimationClipDef* to, float toTime, float blend,
             float weight);

 private:
  struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
  };
  struct Part {
    Ref<GameObject> object;
    uint8_t mask = 0;  // the properties some clip of the controller moves
  };
  // The parts' transforms, read through their handles again whenever the engine's tree changed
  // (every destruction changes it), so a frame writes without a handle lookup per part.
  void Resolve();
  void Sample(const AnimationClipDef& clip, float t, std::vector<Pose>& into, std::vector<uint8_t>& masks);
  // One clip alone over the pose below: `fading` when it is the outgoing side of a crossfade.
  void LayOne(const AnimationClipDef& clip, float t, bool fading, float blend, float weight);
  // LayOne over the rest pose, written into the parts.
  void LayAlone(const AnimationClipDef& clip, float t, bool fading, float blend, float weight);
  template <bool kWhole>  // blend and weight 1, not fading
  void LayCurves(const AnimationClipDef& clip, float t, bool fading, float blend, float weight);
  uint32_t* Hints(const AnimationClipDef& clip) { return hints_.data() + hintStart_[static_cast<size_t>(&clip - clips_)]; }

  bool bound_ = false;
  std::vector<Part> parts_;
  struct Target {
    Transform* transform = nullptr;  // null where the part is gone or was not found
    uint8_t mask = 0;                // Part::mask
  };
  std::vector<Target> targets_;  // by part
  const Engine* engine_ = nullptr;
  uint64_t resolvedAt_ = 0;         // the engine's tree version targets_ were read at
  std::vector<Pose> rest_, pose_, from_, to_;
  std::vector<uint8_t> fromMask_, toMask_;
  std::vector<int> touched_;  // parts either clip of the current layer moves
  // Per curve of every clip, the key segment it was last sampled in (clips_[k]'s curves from
  // hintStart_[k]).
  const AnimationClipDef* clips_ = nullptr;
  std::vector<size_t> hintStart_;
  std::vector<uint32_t> hints_;
  // Per clip (clips_[k]'s from restStart_[k]), the properties of parts some other clip moves
  // and it does not: what Alone writes from the rest pose.
  struct RestWrite {
    uint32_t part = 0;
    ClipProperty property = ClipProperty::Rotation;
  };
  std::vector<size_t> restStart_;
  std::vector<RestWrite> restWrites_;
  // The same, read again with targets_ as Alone writes them: per curve (numbered as hints_),
  // the transform it moves, null where Write would leave it; per clip, where each rest value
  // goes (clip k's from restQuatStart_[k] and restVecStart_[k]).
  struct RestQuat {
    Quat* to;
    Quat value;
  };
  struct RestVec {
    Vec3* to;
    Vec3 value;
  };
  std::vector<Transform*> curveTargets_;
  std::vector<RestQuat> restQuats_;
  std::vector<RestVec> restVecs_;
  std::vector<size_t> restQuatStart_, restVecStart_;
};

}  // namespace ish
