#pragma once
// The wheels of a city car: they turn as the car rolls, and the engine's sound object plays
// while the car drives. Whoever freezes a car may hide `enginesound`; a hidden sound object
// stays silent until it is shown again.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "platform/weapons/CheckedValues.h"

namespace ish {

class AudioSource;

class TrafficWheels : public Component {
 public:
  Ref<GameObject> enginesound;             ///< an object with an AudioSource (a looping engine clip)
  std::vector<Ref<GameObject>> wheels;     ///< turned about their x axis as the car rolls
  PositiveFloat radius = 0.4f;             ///< wheel radius, metres; default 0.4

  // Called by the car each step with its speed (m/s); below a walking pace it counts as stopped.
  void Roll(float speed, float dt);
  bool driving() const { return driving_; }

  void OnDisable() override;

  static void Bind(TypeBuilder<TrafficWheels>& b);

 private:
  void Sound(bool on, float speed);
  bool driving_ = false;
  Ref<AudioSource> source_;
  float turnDegrees_ = 0;  // the turn last made into `turn_`
  Quat turn_;
};

}  // namespace ish
