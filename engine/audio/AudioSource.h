#pragma once
// A sound emitter. No device plays it yet: the source keeps exact playback state (what is
// playing, where in the clip, how loud) so tests and a later sound backend read the same.
// Playback counts game time scaled by pitch; a non-looping clip stops once its length passed.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class AudioSource : public Component {
 public:
  AudioClip clip;
  float volume = 1;                   ///< 0..1; default 1
  float pitch = 1;                    ///< playback speed; default 1 (0 holds the sound where it is)
  bool loop = false;
  bool playOnAwake = true;            ///< starts `clip` each time the source becomes enabled
  bool ignoreListenerVolume = false;  ///< true: the global listener volume does not apply
  bool mute = false;
  // Where it is heard from (the window's sound follows these; the state above does not).
  float spatialBlend = 0;             ///< 0: heard the same everywhere; 1: placed in the scene
  float minDistance = 1;              ///< metres within which it is at full volume; default 1
  float maxDistance = 500;            ///< metres from which it is not heard; default 500

  AudioSource() = default;
  // A copy (instantiation) takes the settings, never what the original is playing.
  AudioSource(const AudioSource& o)
      : Component(o), clip(o.clip), volume(o.volume), pitch(o.pitch), loop(o.loop), playOnAwake(o.playOnAwake),
        ignoreListenerVolume(o.ignoreListenerVolume), mute(o.mute),
        spatialBlend(o.spatialBlend), minDistance(o.minDistance), maxDistance(o.maxDistance) {}

  // A sound fired with PlayOneShot: it plays over the main clip and cannot be stopped alone.
  struct Voice {
    AudioClip clip;
    float volumeScale = 1;
    double position = 0;  ///< seconds into the clip
  };

  void Play();
  void PlayOneShot(const AudioClip& c, float volumeScale = 1);
  void PlayOneShotNamed(const std::string& clipName) { PlayOneShot(AudioClip{clipName}); }
  void Stop();    // the main clip and every one-shot
  void Pause();   // the main clip keeps its place
  void UnPause();

  // The main clip or a one-shot is sounding.
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // What isPlaying() answers where catching up with the clock cannot change it (and costs a
  // caller asking every step): a looping clip playing plays on, and a source with neither its
  // clip nor a one-shot started stays silent. Where neither holds, ask isPlaying().
  bool loopPlaying() const { return playing_ && !paused_ && loop; }
  bool silent() const { return !playing_ && voices_.empty(); }
  // The main clip is playing or paused (one-shots aside).
  bool clipPlaying() const;
  // Seconds into the main clip.
  double time() const;
  void SetTime(double seconds);
  const std::vector<Voice>& oneShots() const;
  // How loud the source is heard: volume, mute and (unless ignored) the listener volume.
  float EffectiveVolume() const;
  // Length of a clip in seconds (inline, else from the registry); 0 when unknown.
  float LengthOf(const AudioClip& c) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Bind(TypeBuilder<AudioSource>& b);

 private:
  void Advance() const;  // brings playback up to the current game time
  mutable bool playing_ = false;
  bool paused_ = false;
  mutable double position_ = 0;
  mutable double syncedAt_ = 0;  // game time playback was last brought up to
  mutable std::vector<Voice> voices_;
};

// Marks the object that hears the scene; the heard volume is Engine::audioListenerVolume.
class AudioListener : public Component {
 public:
  static void Bind(TypeBuilder<AudioListener>&) {}
};

}  // namespace ish
