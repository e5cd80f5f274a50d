#include "platform/traffic/TrafficWheels.h"

#include <cstring>

#include "engine/audio/AudioSource.h"

namespace ish {

void TrafficWheels::Bind(TypeBuilder<TrafficWheels>& b) {
  b.Field("enginesound", &TrafficWheels::enginesound)
      .Field("wheels", &TrafficWheels::wheels)
      .Field("radius", &TrafficWheels::radius)
      .Method("driving", &TrafficWheels::driving);
}
ISH_COMPONENT(TrafficWheels)

void TrafficWheels::Roll(float speed, float dt) {
  const bool drive = speed > 0.5f;
  const float degrees = speed * dt / radius * kRad2Deg;
  if (degrees > 0) {
    // The turn of a step, made once for every wheel and kept while the speed holds (a carried
    // car rolls at one speed); applied as a local Rotate applies it.
    if (degrees != turnDegrees_) {
      turnDegrees_ = degrees;
      turn_ = Quat::Euler(degrees, 0, 0);
    }
    // A car's wheels start alike and turn alike, so they stay alike to the bit: a wheel whose
    // turn is the one just made for the wheel before it takes that result.
    bool made = false;
    Quat from, to;
    for (auto& w : wheels)
      if (GameObject* g = w.get()) {
        Quat& r = g->transform().localRotation;
        if (!made || std::memcmp(&r, &from, sizeof r) != 0) {
          made = true;
          from = r;
          to = (r * turn_).Normalized();
        }
        r = to;
      }
  }
  Sound(drive, speed);
  driving_ = drive;
}

void TrafficWheels::Sound(bool on, float speed) {
  GameObject* g = enginesound.get();
  if (!g) return;
  // Kept between steps; looked up again when the sound object changes.
  AudioSource* src = source_.get();
  if (!src || src->gameObject() != g) source_ = src = g->GetComponent<AudioSource>();
  if (!src) return;
  // Asked only when it could have stopped (or started): the engine's clip loops.
  if (on && g->activeInHierarchy()) {
    src->pitch = 0.8f + 0.04f * speed;  // the engine note rises with speed
    if (!src->loopPlaying() && !src->isPlaying()) src->Play();
  } else if (!src->silent() && src->isPlaying()) {
    src->Stop();
  }
}

void TrafficWheels::OnDisable() {
  Sound(false, 0);
  driving_ = false;
}

}  // namespace ish
