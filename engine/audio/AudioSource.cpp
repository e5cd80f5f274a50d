/*
 * Works out playback from the game clock: Advance adds the game time since its last run, scaled by
 * pitch, to the main clip and the one-shots, and drops what has reached its end. The calls that
 * start, stop or pause playback, or move its place, run Advance first, so time already gone by is
 * counted under the old state. Update does the same each frame until the source is silent, then
 * takes it out of the frame's pass.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace ish {

ISH_COMPONENT(AudioSource)
ISH_COMPONENT(AudioListener)

void AudioSource::Bind(TypeBuilder<AudioSource>& b) {
  // PlayOneShot is bound to the version taking only a name, so a shot fired through it has volume
  // scale 1 and takes its length from the registry.
  b.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("ignoreListenerVolume", &AudioSource::ignoreListenerVolume)
      .Field("mute", &AudioSource::mute)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Method("Play", &AudioSource::Play)
      .Method("PlayOneShot", &AudioSource::PlayOneShotNamed)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause)
      .Method("isPlaying", &AudioSource::isPlaying)
      .Method("time", &AudioSource::time)
      .Method("SetTime", &AudioSource::SetTime)
      .Method("EffectiveVolume", &AudioSource::EffectiveVolume);
}

float AudioSource::LengthOf(const AudioClip& c) const {
  if (c.empty()) return 0;
  if (c.length >= 0) return c.length;
  if (auto len = AudioClips::Of(engine()).Length(c.name)) return *len;
  return 0;
}

void AudioSource::Advance() const {
  if (!gameObject()) return;
  double now = engine().time().time;
  double dt = now - syncedAt_;
  // Moved on even when nothing plays or the clip is paused, so idle time is never added to a later
  // sound. The whole span is scaled by the pitch as it is now.
  syncedAt_ = now;
  if (dt <= 0) return;
  double step = dt * std::fabs(pitch);  // a reversed clip lasts as long as a forward one
  if (playing_ && !paused_) {
    float len = LengthOf(clip);
    position_ += step;
    if (loop) {
      position_ = len > 0 ? LoopRemainder(position_, len) : 0;
    } else if (position_ >= len) {
      playing_ = false;
      position_ = 0;
    }
  }
  // Pausing holds the main clip alone; one-shots run on through it.
  for (Voice& v : voices_) v.position += step;
  std::erase_if(voices_, [this](const Voice& v) { return v.position >= LengthOf(v.clip); });
}

// A clip the registry does not know would play silently for no time; say so instead.
static bool Known(const AudioSource& s, const AudioClip& c) {
  if (c.length >= 0) return true;
  if (AudioClips::Of(s.engine()).Has(c.name)) return true;
  s.engine().log().Warn("AudioSource: no clip named \"{}\" ({})", c.name, s.gameObject()->Path());
  return false;
}

void AudioSource::Play() {
  Advance();
  if (clip.empty() || !isActiveAndEnabled()) return;  // a source that is off stays silent
  // Asked before the loop test below, so an unknown looping clip is warned about too. That clip
  // still counts as playing, with its position kept at 0.
  bool known = Known(*this, clip);
  position_ = 0;
  paused_ = false;
  playing_ = loop || (known && LengthOf(clip) > 0);
  if (playing_) SetUpdating(true);
}

void AudioSource::PlayOneShot(const AudioClip& c, float volumeScale) {
  Advance();
  if (c.empty() || !isActiveAndEnabled()) return;
  if (!Known(*this, c) || LengthOf(c) <= 0) return;
  voices_.push_back({c, volumeScale, 0});
  SetUpdating(true);
}

void AudioSource::Stop() {
  Advance();
  playing_ = false;
  paused_ = false;
  position_ = 0;
  voices_.clear();
}

void AudioSource::Pause() {
  Advance();
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() {
  // Catching up while still paused discards the paused span: a clip paused at 3 s and resumed 10 s
  // later goes on from 3 s.
  Advance();
  paused_ = false;
}

bool AudioSource::isPlaying() const {
  Advance();
  return (playing_ && !paused_) || !voices_.empty();
}

bool AudioSource::clipPlaying() const {
  Advance();
  return playing_;
}

double AudioSource::time() const {
  Advance();
  return position_;
}

void AudioSource::SetTime(double seconds) {
  Advance();
  // A clip of unknown length has length 0, so its position can only be 0. Moving the position does
  // not start a stopped clip.
  position_ = std::clamp(seconds, 0.0, static_cast<double>(LengthOf(clip)));
}

const std::vector<AudioSource::Voice>& AudioSource::oneShots() const {
  Advance();
  return voices_;
}

float AudioSource::EffectiveVolume() const {
  if (mute) return 0;
  float listener = ignoreListenerVolume ? 1.0f : Clamp01(engine().audioListenerVolume);
  return Clamp01(volume) * listener;
}

void AudioSource::OnEnable() {
  if (playOnAwake && !clip.empty()) Play();
}

// A source switched off falls silent, one-shots included.
void AudioSource::OnDisable() { Stop(); }

// A silent source has nothing to bring up to the clock; whatever starts it catches up first,
// and puts it back in the frame's pass (Play, PlayOneShot).
void AudioSource::Update() {
  if (silent()) {
    SetUpdating(false);
    return;
  }
  Advance();
}

}  // namespace ish
