#include "engine/audio/AudioClip.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"

namespace ish {

namespace {
constexpr double kMaxClipSeconds = 86400;  // a day: longer is a mistake, and must still fit a float
}  // namespace

AudioClips& AudioClips::Of(const Engine& e) {
  if (AudioClips* m = e.GetModule<AudioClips>()) return *m;
  static AudioClips shared = [] {
    AudioClips c;
    std::filesystem::path file = DefaultDataRoot() / "audio" / "clips.json";
    if (std::filesystem::exists(file)) c.loadError_ = c.LoadFile(file);
    return c;
  }();
  static bool reported = false;
  if (!reported && !shared.loadError_.empty()) {
    reported = true;
    const_cast<Engine&>(e).log().Error("AudioClips: {}", shared.loadError_);
  }
  return shared;
}

std::string AudioClips::LoadFile(const std::filesystem::path& file) {
  Json j;
  if (std::string err = DataStore::ReadJson(file, j); !err.empty()) return err;
  if (!j.is_object() || !j.contains("clips") || !j["clips"].is_object())
    return file.string() + ": expected {\"clips\": {name: seconds, ...}}";
  for (auto& [name, len] : j["clips"].items()) {
    if (!len.is_number() || len.get<double>() < 0 || !(len.get<double>() <= kMaxClipSeconds))
      return file.string() + ": clips." + name + ": expected a length in seconds (0 or more)";
    lengths_[name] = len.get<float>();
  }
  return {};
}

std::optional<float> AudioClips::Length(const std::string& name) const {
  auto it = lengths_.find(name);
  if (it == lengths_.end()) return std::nullopt;
  return it->second;
}

Json FieldTraits<AudioClip>::ToJson(const AudioClip& c, const RefContext*) {
  if (c.name.empty()) return nullptr;
  if (c.length < 0) return c.name;
  return Json{{"name", c.name}, {"length", c.length}};
}

std::string FieldTraits<AudioClip>::FromJson(AudioClip& c, const Json& j, RefContext&) {
  if (j.is_null()) { c = {}; return {}; }
  if (j.is_string()) { c = {j.get<std::string>(), -1}; return {}; }
  if (j.is_object()) {
    AudioClip out;
    for (auto& [k, v] : j.items()) {
      if (k == "name" && v.is_string()) out.name = v.get<std::string>();
      else if (k == "length" && v.is_number() && v.get<double>() >= 0 && v.get<double>() <= kMaxClipSeconds)
        out.length = v.get<float>();
      else if (k == "name" || k == "length") return k + ": expected " + (k == "name" ? "a string" : "seconds (0 or more)");
      else return "unknown key " + k + " (a clip has name and length)";
    }
    if (out.name.empty()) return "a clip record needs a name";
    c = out;
    return {};
  }
  return detail::WrongType("clip name or {name, length}", j);
}

}  // namespace ish
