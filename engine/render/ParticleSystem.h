#pragma once
// A particle effect, as state: whether it plays and emits, and how long it has run. A playing
// system emits for `duration` seconds (for ever when looping) and stays playing until its
// last particle, `startLifetime` later, is gone. Time is game time.
#include <string>
#include <vector>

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
  // How the particles look (the window draws them; nothing here changes the timing above).
  float rateOverTime = 10;   ///< particles per second while emitting; default 10
  int burstCount = 0;        ///< particles thrown out at once when it starts; default 0
  float startSpeed = 5;      ///< metres per second; default 5
  float startSize = 1;       ///< metres across; default 1
  float endSize = -1;        ///< metres across at the end of its life; below 0: startSize
  Color endColor{1, 1, 1, 0};  ///< colour at the end of its life (fades between); default clear white
  float shapeAngle = 25;     ///< degrees off the object's forward the particles leave within; 180: every way
  float gravityModifier = 0; ///< times gravity (9.81 m/s² down); negative rises; default 0
  float drag = 0;            ///< speed lost per second, as a fraction; default 0
  bool additive = false;     ///< glows (light adds up) rather than covering
  std::string texture;       ///< sprite of one particle; empty: a soft round dot
  int maxParticles = 300;    ///< at most this many alive; default 300

  ParticleSystem() = default;
  // A copy (instantiation) takes the settings, never the original's run.
  ParticleSystem(const ParticleSystem& o)
      : Component(o), duration(o.duration), loop(o.loop), playOnAwake(o.playOnAwake),
        startLifetime(o.startLifetime), startColor(o.startColor), rateOverTime(o.rateOverTime),
        burstCount(o.burstCount), startSpeed(o.startSpeed), startSize(o.startSize), endSize(o.endSize),
        endColor(o.endColor), shapeAngle(o.shapeAngle), gravityModifier(o.gravityModifier), drag(o.drag),
        additive(o.additive), texture(o.texture), maxParticles(o.maxParticles) {}

  struct Particle {
    Vec3 position;  ///< world space
    float size = 1; ///< metres across
    Color color;
  };
  // The particles alive now, worked out from the run's time: the same time shows the same
  // particles, so a frame can be drawn again (and tested) without a simulation.
  void LiveParticles(std::vector<Particle>& out) const;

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
  double clearedAt_ = 0;          // elapsed when Clear removed the particles out
};

}  // namespace ish
