/*
 * Runs a scale change on a clock that starts below zero for the delay and rises to the length of a
 * run. Begin captures both end scales and resets the clock; Update advances it and writes the
 * scale through Apply. The end of a run finishes, restarts or turns round before the completion
 * method is called.
 */
#include "platform/tween/ScaleTween.h"

#include "engine/core/Engine.h"

namespace ish {

void ScaleTween::Bind(TypeBuilder<ScaleTween>& b) {
  b.Field("x", &ScaleTween::x)
      .Field("y", &ScaleTween::y)
      .Field("z", &ScaleTween::z)
      .Field("time", &ScaleTween::duration)
      .Field("delay", &ScaleTween::delay)
      .Field("easetype", &ScaleTween::easetype)
      .Field("loopType", &ScaleTween::loopType)
      .Field("oncomplete", &ScaleTween::oncomplete)
      .Field("oncompletetarget", &ScaleTween::oncompletetarget)
      .Method("Begin", &ScaleTween::Begin)
      .Method("Stop", &ScaleTween::Stop)
      .Method("running", &ScaleTween::running)
      .Method("completions", &ScaleTween::completions);
}
ISH_COMPONENT(ScaleTween)

void ScaleTween::Start() {
  if (!begun_) Begin();
}

void ScaleTween::Begin() {
  begun_ = true;
  ++generation_;
  Vec3 s = transform().localScale;
  from_ = s;
  // NaN marks an axis nobody set: from scale (1, 1, 1) with only x = 2 the end is (2, 1, 1).
  to_ = {std::isnan(x) ? s.x : x, std::isnan(y) ? s.y : y, std::isnan(z) ? s.z : z};
  // The delay is spent once per Begin; later loops carry on from zero or above.
  elapsed_ = -static_cast<double>(delay);
  running_ = true;
}

void ScaleTween::Stop() { running_ = false; }

void ScaleTween::Apply(float t) {
  transform().localScale = {Ease(easetype, t, from_.x, to_.x), Ease(easetype, t, from_.y, to_.y),
                            Ease(easetype, t, from_.z, to_.z)};
}

void ScaleTween::Update() {
  if (!running_) return;
  elapsed_ += time().deltaTime;
  if (elapsed_ < 0) return;
  double run = duration;
  if (elapsed_ < run) {
    Apply(static_cast<float>(elapsed_ / run));
    return;
  }
  // One frame may end at most one run: a frame longer than a run never skips a completion
  // call silently, it just catches up over the next frames.
  Apply(1.0f);
  elapsed_ -= run;
  // Less than one run left over is carried on, a run or more is dropped: with a run of 1, 1.3
  // leaves 0.3 and 2.5 leaves 0.
  if (elapsed_ >= run) elapsed_ = 0;
  // The completion method may call Begin, which raises generation_; the comparison below then
  // keeps this component instead of destroying it.
  unsigned gen = generation_;
  switch (loopType) {
    case LoopType::none: running_ = false; break;
    case LoopType::loop: transform().localScale = from_; break;
    case LoopType::pingPong: std::swap(from_, to_); break;
  }
  ++completions_;
  if (!oncomplete.empty()) {
    GameObject* target = oncompletetarget ? oncompletetarget.get() : gameObject();
    if (target) target->SendMessage(oncomplete, {}, true);
  }
  if (gen == generation_ && !running_) engine().Destroy(this);
}

}  // namespace ish
