#pragma once
// Scales its object towards (x, y, z) over `time` seconds of game time along an ease curve,
// once, looping or ping-ponging. At the end of each run it calls `oncomplete` by name on
// `oncompletetarget` (default its own object): once for "none", at every restart for "loop",
// at every turn for "pingPong". It lives on the object, so it pauses while the object is
// inactive and ends with it. Placed in data it starts on its first frame; code starts one
// with Tween::ScaleTo.
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "platform/tween/Easing.h"
#include "platform/weapons/CheckedValues.h"

namespace ish {

class ScaleTween : public Component {
 public:
  static constexpr float kKeep = std::numeric_limits<float>::quiet_NaN();

  float x = kKeep;                   ///< target scale x; absent keeps the current one
  float y = kKeep;                   ///< target scale y; absent keeps the current one
  float z = kKeep;                   ///< target scale z; absent keeps the current one
  PositiveFloat duration = 1.0f;     ///< "time": seconds of game time per run; default 1
  NonNegativeFloat delay = 0.0f;     ///< seconds before the first run; default 0
  EaseType easetype = EaseType::easeOutExpo;  ///< default easeOutExpo
  LoopType loopType = LoopType::none;
  std::string oncomplete;            ///< method called by name at the end of each run; empty: none
  Ref<GameObject> oncompletetarget;  ///< who receives it; default this object

  void Start() override;
  void Update() override;

  // Starts (again) from the object's current scale with the fields as they are now.
  void Begin();
  void Stop();
  bool running() const { return running_; }
  int completions() const { return completions_; }

  static void Bind(TypeBuilder<ScaleTween>& b);

 private:
  void Apply(float t);
  Vec3 from_;
  Vec3 to_;
  double elapsed_ = 0;
  bool running_ = false;
  bool begun_ = false;
  int completions_ = 0;
  unsigned generation_ = 0;  // a Begin during the completion call takes over
};

}  // namespace ish
