#pragma once
// The squash-and-stretch pulse of buttons and cards: when it starts, a quick springy squeeze
// that hands over, at its first turn and again after `delayTime`, to a slower sway that keeps
// going (`scaleeffect`). The two kinds differ only in their numbers.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class JellyPulse : public Component {
 public:
  float delayTime = 0;  ///< seconds of game time before the sway starts by itself

  void Start() override;
  void scaleeffect();

 protected:
  struct Pulse {
    float x, y, time;
  };
  virtual Pulse Squeeze() const = 0;
  virtual Pulse Sway() const = 0;

  template <class T>
  static void BindCommon(TypeBuilder<T>& b) {
    b.Field("delayTime", &JellyPulse::delayTime).Method("scaleeffect", &JellyPulse::scaleeffect);
  }
};

// Buttons: 0.9 x 1.0 over 0.3 s, then 1.0 x 0.9 over 0.8 s.
class jellyeffect : public JellyPulse {
 public:
  static void Bind(TypeBuilder<jellyeffect>& b) { BindCommon(b); }

 protected:
  Pulse Squeeze() const override { return {0.9f, 1.0f, 0.3f}; }
  Pulse Sway() const override { return {1.0f, 0.9f, 0.8f}; }
};

// Mode cards: a deeper 0.7 x 0.8 over 0.3 s, then 0.8 x 0.7 over 0.6 s.
class jellyeffect_mode : public JellyPulse {
 public:
  static void Bind(TypeBuilder<jellyeffect_mode>& b) { BindCommon(b); }

 protected:
  Pulse Squeeze() const override { return {0.7f, 0.8f, 0.3f}; }
  Pulse Sway() const override { return {0.8f, 0.7f, 0.6f}; }
};

}  // namespace ish
