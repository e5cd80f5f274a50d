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
};

}  // namespace ish
