/*
 * Plays through SDL_mixer what the engine's AudioSources report as sounding. Open has to succeed
 * before Sync does anything. Each Sync marks the voices the sources still list, starts channels
 * for new ones, updates volume, panning and pausing, then halts and forgets the voices left
 * unmarked. Sound data is loaded on first use, one copy per clip and pitch step, and kept until
 * the output is destroyed, since voices point into it.
 */
#include "engine/audio/mixer/SoundOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace ish {

float DistanceGain(float distance, float minDistance, float maxDistance, float spatialBlend) {
  const float blend = Clamp01(spatialBlend);
  if (blend <= 0) return 1;
  // Kept above 0 because the gain is lo / distance: a minimum of 0 would silence everything not at
  // the listener's own spot. With a minimum of 1, a distance of 4 gives 0.25, and a blend of 0.5
  // softens that to 0.5 + 0.5 * 0.25 = 0.625.
  const float lo = std::max(minDistance, 1e-3f);
  float placed = 1;
  if (distance >= maxDistance) placed = 0;
  else if (distance > lo) placed = lo / distance;
  return (1 - blend) + blend * placed;
}

namespace {

// Pitches are heard in steps of 1/20: close enough for the ear, few copies of each clip.
float PitchStep(float pitch) { return std::max(0.05f, std::round(std::fabs(pitch) * 20) / 20); }

// Mix_QuickLoad_RAW does not copy its data, so for a resampled clip the samples must live,
// unresized, as long as the chunk.
struct Loaded {
  Mix_Chunk* chunk = nullptr;
  std::vector<Uint8> samples;  // the resampled copy's data (the chunk points into it)
  bool owned = true;           // Mix_LoadWAV's own chunk (freed with its data)
};

// A voice is one sound of one source: its main clip, or a one-shot known by when it began
// (and, for shots of one clip fired together, by its place among them).
using VoiceKey = std::tuple<uintptr_t, int, std::string, long long, int>;

struct Voice {
  int channel = -1;  // -1: it has finished in the mixer (a file shorter than the clip's time)
  std::string clip, source;
  Mix_Chunk* chunk = nullptr;
  bool loop = false;
  float pitch = 1;
  int left = 255, right = 255;
  bool seen = false;
};

}  // namespace

struct SoundOutput::Impl {
  std::filesystem::path folder;
  bool sdlStarted = false, opened = false;
  int freq = 0, channels = 0;
  Uint16 format = 0;
  std::map<std::pair<std::string, int>, Loaded> chunks;  // (clip, pitch in twentieths)
  std::vector<std::string> missing;
  std::map<VoiceKey, Voice> voices;

  // Returns the clip's copy at this pitch step, making it on first request. Step 20 is the file
  // itself; other steps are resampled from it, so the call recurses once at most. A null result is
  // cached too, which is why a missing file is listed and warned about once, not on each Sync.
  Mix_Chunk* Chunk(Engine& e, const std::string& name, float pitch) {
    const int step = static_cast<int>(std::lround(PitchStep(pitch) * 20));
    auto key = std::make_pair(name, step);
    if (auto it = chunks.find(key); it != chunks.end()) return it->second.chunk;
    Loaded l;
    if (step == 20) {
      // Names are clip names, never paths: nothing outside the audio folder is read.
      if (name.find('/') == std::string::npos && name.find('\\') == std::string::npos && name.find("..") == std::string::npos)
        l.chunk = Mix_LoadWAV((folder / (name + ".wav")).string().c_str());
      if (!l.chunk) {
        missing.push_back(name);
        e.log().Warn("sound: no clip file audio/{}.wav ({})", name, Mix_GetError());
      }
    } else if (Mix_Chunk* base = Chunk(e, name, 1); base && format == AUDIO_S16SYS && channels > 0) {
      // A faster clip is a shorter one: every output frame reads the original `pitch` frames on.
      const float k = static_cast<float>(step) / 20;
      const auto* in = reinterpret_cast<const int16_t*>(base->abuf);
      const size_t frames = base->alen / (2 * static_cast<size_t>(channels));
      const size_t outFrames = static_cast<size_t>(static_cast<float>(frames) / k);
      l.samples.resize(outFrames * 2 * static_cast<size_t>(channels));
      auto* out = reinterpret_cast<int16_t*>(l.samples.data());
      for (size_t f = 0; f < outFrames; ++f) {
        // The place in the original, usually between two frames, which are then blended: at pitch
        // 1.5, output frame 3 reads 4.5, halfway between frames 4 and 5. The index limits keep the
        // last frame from reading past the end.
        float src = static_cast<float>(f) * k;
        size_t i0 = std::min(static_cast<size_t>(src), frames - 1), i1 = std::min(i0 + 1, frames - 1);
        float t = src - static_cast<float>(i0);
        for (int c = 0; c < channels; ++c) {
          float a = in[i0 * static_cast<size_t>(channels) + static_cast<size_t>(c)];
          float b = in[i1 * static_cast<size_t>(channels) + static_cast<size_t>(c)];
          out[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] = static_cast<int16_t>(a + (b - a) * t);
        }
      }
      l.chunk = Mix_QuickLoad_RAW(l.samples.data(), static_cast<Uint32>(l.samples.size()));
      l.owned = false;
    }
    // Moving the vector into the map keeps its buffer, so the chunk's pointer into the samples
    // still holds.
    return chunks.emplace(key, std::move(l)).first->second.chunk;
  }

  // The mixer hands finished channels to new sounds, so a channel number alone does not show that
  // the voice is still on it; the chunk must match as well.
  static bool Still(const Voice& v) { return v.channel >= 0 && Mix_Playing(v.channel) && Mix_GetChunk(v.channel) == v.chunk; }

  void Halt(Voice& v) {
    if (Still(v)) Mix_HaltChannel(v.channel);
    v.channel = -1;
  }
};

SoundOutput::SoundOutput() : impl_(std::make_unique<Impl>()) {}

SoundOutput::~SoundOutput() {
  Impl& m = *impl_;
  if (m.opened) {
    // Channels stop before the chunks they read are freed, and the chunks go before the mixer
    // closes.
    Mix_HaltChannel(-1);
    for (auto& [key, l] : m.chunks)
      if (l.chunk) Mix_FreeChunk(l.chunk);
    Mix_CloseAudio();
  }
  if (m.sdlStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundOutput::Open(const std::filesystem::path& audioFolder, std::string& err) {
  Impl& m = *impl_;
  m.folder = audioFolder;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    err = std::string("no sound device: ") + SDL_GetError();
    return false;
  }
  m.sdlStarted = true;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    err = std::string("no sound device: ") + Mix_GetError();
    return false;
  }
  m.opened = true;
  // Reads back what the device was really opened with; the resampler in Chunk depends on this
  // format and channel count.
  Mix_QuerySpec(&m.freq, &m.format, &m.channels);
  Mix_AllocateChannels(48);
  return true;
}

bool SoundOutput::open() const { return impl_->opened; }

void SoundOutput::Sync(Engine& e) {
  Impl& m = *impl_;
  if (!m.opened) return;
  for (auto& [key, v] : m.voices) v.seen = false;

  // The listener: the AudioListener's object; without one nothing is placed.
  const Transform* ear = nullptr;
  for (AudioListener* l : e.FindObjectsOfType<AudioListener>())
    if (l->isActiveAndEnabled()) {
      ear = &l->transform();
      break;
    }
  const double now = e.time().time;

  auto follow = [&](const AudioSource& s, VoiceKey key, const std::string& clip, bool loop, float gain, bool hold) {
    Voice& v = m.voices[key];
    v.seen = true;
    // Compared in steps, so small changes leave the sound running: 1.01 and 1.02 both round to 1,
    // while 1.03 becomes 1.05.
    const float pitch = PitchStep(s.pitch);
    if (v.chunk && v.pitch != pitch && Impl::Still(v)) m.Halt(v);  // a new pitch is a new copy
    if (!v.chunk || v.pitch != pitch) {
      v.chunk = m.Chunk(e, clip, pitch);
      v.pitch = pitch;
      v.clip = clip;
      v.source = s.gameObject()->Path();
      v.loop = loop;
      v.channel = v.chunk ? Mix_PlayChannel(-1, v.chunk, loop ? -1 : 0) : -1;
    }
    // A voice that ended early in the mixer stays in the map without a channel while its source
    // still lists it, so later Syncs do not start it over.
    if (!Impl::Still(v)) {
      v.channel = -1;
      return;
    }
    float placed = 1;
    int left = 255, right = 255;
    if (ear && s.spatialBlend > 0) {
      Vec3 to = s.transform().position() - ear->position();
      float d = to.Magnitude();
      placed = DistanceGain(d, s.minDistance, s.maxDistance, s.spatialBlend);
      if (d > 1e-3f) {
        // The sideways share of the direction, -1 to 1, in the listener's own axes. Fully to the
        // positive side at blend 1, the left level drops to 63 and the right stays at 255, so the
        // far ear keeps a quarter. Closer than 1e-3 the direction means nothing and the sound
        // stays centred.
        float side = Clamp(ear->InverseTransformDirection(to).x / d, -1.0f, 1.0f) * Clamp01(s.spatialBlend);
        left = static_cast<int>(255 * (1 - std::max(0.0f, side) * 0.75f));
        right = static_cast<int>(255 * (1 - std::max(0.0f, -side) * 0.75f));
      }
    }
    if (left != v.left || right != v.right) {
      Mix_SetPanning(v.channel, static_cast<Uint8>(left), static_cast<Uint8>(right));
      v.left = left;
      v.right = right;
    }
    // Clamped after multiplying, so a one-shot's scale can lift a quiet source but not pass full
    // volume: 0.5 * 3 plays at 1.
    Mix_Volume(v.channel, static_cast<int>(std::lround(Clamp01(gain * placed) * MIX_MAX_VOLUME)));
    // Pitch steps stop at 0.05, so a pitch of 0 is done by pausing the channel.
    const bool held = hold || s.pitch == 0;
    if (held && !Mix_Paused(v.channel)) Mix_Pause(v.channel);
    if (!held && Mix_Paused(v.channel)) Mix_Resume(v.channel);
  };

  for (AudioSource* s : e.FindObjectsOfType<AudioSource>()) {
    const auto id = reinterpret_cast<uintptr_t>(s);
    if (s->clipPlaying() && !s->clip.empty())
      follow(*s, {id, 0, s->clip.name, 0, 0}, s->clip.name, s->loop, s->EffectiveVolume(), s->isPaused());
    // Numbers shots of one clip with the same start, so two fired together get 0 and 1 and a
    // channel each instead of sharing one map entry.
    std::map<std::pair<std::string, long long>, int> together;
    for (const AudioSource::Voice& shot : s->oneShots()) {
      const long long began = std::llround((now - shot.position) * 1000);
      const int nth = together[{shot.clip.name, began}]++;
      follow(*s, {id, 1, shot.clip.name, began, nth}, shot.clip.name, false, s->EffectiveVolume() * shot.volumeScale, false);
    }
  }
  for (auto it = m.voices.begin(); it != m.voices.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    // Halted before its entry goes; otherwise a looping sound would play on with nothing left to
    // stop it.
    m.Halt(it->second);
    it = m.voices.erase(it);
  }
}

std::vector<SoundOutput::Channel> SoundOutput::Channels() const {
  std::vector<Channel> out;
  for (const auto& [key, v] : impl_->voices) {
    if (v.channel < 0) continue;
    // A volume of -1 asks for the current level without changing it.
    out.push_back({v.channel, v.clip, v.source, Mix_Playing(v.channel) != 0 && Mix_GetChunk(v.channel) == v.chunk,
                   Mix_Paused(v.channel) != 0, v.loop, Mix_Volume(v.channel, -1), v.pitch, v.left, v.right});
  }
  return out;
}

const std::vector<std::string>& SoundOutput::missing() const { return impl_->missing; }

}  // namespace ish
