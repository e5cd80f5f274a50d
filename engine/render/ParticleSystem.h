#pragma once
// A particle effect, as state: whether it plays and emits, and how long it has run. A playing
// system emits for `duration` seconds (for ever when looping) and stays playing until its
// last particle, `startLifetime` later, is gone. Time is game time.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class ParticleSystem : public Component {
 public:
  float duration = 5;        ///< seconds of emission per cycle; default 5
  bool loop = true;
  bool playOnAwake = true;   ///< plays each time the object becomes active
  float startLifetime = 5;   ///< seconds a particle lives; default 5
  Color startColor;          ///< default white

  ParticleSystem() = default;
  // A copy (instantiation) takes the settings, never the original's run.
  ParticleSystem(const ParticleSystem& o)
      : Component(o), duration(o.duration), loop(o.loop), playOnAwake(o.playOnAwake),
        startLifetime(o.startLifetime), startColor(o.startColor) {}

  // Play and Stop act on the child systems too (an effect is usually a small tree of them).
  void Play();
  void Stop();
  void PlaySelf();
  void StopSelf();
  void Pause();
  void Clear();

  bool isPlaying() const;
  bool isEmitting() const;
  bool isPaused() const { return paused_; }
  double time() const;  // seconds since Play (within the cycle when looping)

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Bind(TypeBuilder<ParticleSystem>& b);

 private:
  void Advance() const;
  mutable bool playing_ = false;
  mutable bool emitting_ = false;
  bool paused_ = false;
  mutable double elapsed_ = 0;   // since Play
  mutable double stoppedAt_ = 0; // elapsed when emission ended
  mutable double syncedAt_ = 0;
};

}  // namespace ish
