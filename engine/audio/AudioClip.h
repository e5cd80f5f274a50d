#pragma once
// A sound asset, referred to by name. Its length comes from the clip registry (AudioClips),
// unless the data gives it inline: "Boom" or {"name": "Boom", "length": 1.5}.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Module.h"
#include "engine/core/Reflection.h"

namespace ish {

class Engine;

struct AudioClip {
  std::string name;     ///< empty: no clip
  float length = -1;    ///< seconds at pitch 1; below 0: taken from the registry by name

  bool empty() const { return name.empty(); }
  bool operator==(const AudioClip&) const = default;
};

// The clip registry: every clip name the game's data may use, with its length.
// File format (data/audio/clips.json): {"clips": {"Explosion": 1.8, "Music": 95.0}}.
class AudioClips : public Module {
 public:
  AudioClips() = default;
  explicit AudioClips(const std::filesystem::path& file) { loadError_ = LoadFile(file); }

  // The engine's registry, else one shared registry read from the data folder's
  // audio/clips.json (lengths are read-only data, so engines may share it).
  static AudioClips& Of(const Engine& e);

  void Add(const std::string& name, float seconds) { lengths_[name] = seconds; }
  // Adds every clip of a registry file. Empty string, or what was wrong (file and clip named).
  std::string LoadFile(const std::filesystem::path& file);
  const std::string& loadError() const { return loadError_; }
  std::optional<float> Length(const std::string& name) const;
  bool Has(const std::string& name) const { return lengths_.count(name) != 0; }
  // Each clip has its sound file <folder>/<name>.wav, lasting its listed length (to 0.05 s).
  // Empty string, or every clip that does not (named, with what is wrong).
  std::string CheckFiles(const std::filesystem::path& folder) const;

 private:
  std::map<std::string, float> lengths_;
  std::string loadError_;
};

template <>
struct FieldTraits<AudioClip> {
  static constexpr bool kHasRefs = false;
  static std::string Name() { return "clip"; }
  static Json ToJson(const AudioClip& c, const RefContext*);
  static std::string FromJson(AudioClip& c, const Json& j, RefContext&);
};

}  // namespace ish
