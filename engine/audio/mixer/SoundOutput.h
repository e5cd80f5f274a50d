#pragma once
// The scene's sound, heard: every playing AudioSource (its clip and its one-shots) on a mixer
// channel, at its heard volume, pitch and loop, fading and panning by distance from the
// listener. Clips are read from <data>/audio/<name>.wav. The sources keep the game's state;
// this follows it once a frame (frame step 7) and never changes it.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Module.h"

namespace ish {

class SoundOutput : public Module {
 public:
  SoundOutput();
  ~SoundOutput() override;
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  // Opens the sound device (SDL_AUDIODRIVER=dummy: one nobody hears). False, with the reason.
  bool Open(const std::filesystem::path& audioFolder, std::string& err);
  bool open() const;

  // Brings the channels in line with the sources.
  void Sync(Engine& e);
  void Render(Engine& e) override { Sync(e); }

  // What each busy channel plays, as the mixer reports it.
  struct Channel {
    int index = -1;
    std::string clip;
    std::string source;  ///< path of the source's object
    bool playing = false;  ///< the mixer is playing it (Mix_Playing)
    bool paused = false;   ///< the mixer holds it (Mix_Paused)
    bool looping = false;
    int volume = 0;        ///< 0..128, the mixer's channel volume
    float pitch = 1;
    int left = 255, right = 255;  ///< panning
  };
  std::vector<Channel> Channels() const;
  // Clips asked for that have no readable file.
  const std::vector<std::string>& missing() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// How loud a source is heard at `distance` metres: 1 up to `minDistance`, then falling as
// minDistance / distance, and 0 from `maxDistance` on. `spatialBlend` 0 is not placed at all.
float DistanceGain(float distance, float minDistance, float maxDistance, float spatialBlend);

}  // namespace ish
