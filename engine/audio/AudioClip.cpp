/*
 * Keeps a registry of clip names with their lengths in seconds, and turns clip values in game data
 * to and from JSON. AudioClips::Of hands out the engine's own registry, or else one shared by the
 * whole process and filled on first use. A clip whose length is below 0 carries just its name, and
 * its length has to be looked up in the registry. CheckFiles compares the listed lengths with
 * those worked out from the WAV headers.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/data/DataStore.h"

namespace ish {

namespace {
constexpr double kMaxClipSeconds = 86400;  // a day: longer is a mistake, and must still fit a float
}  // namespace

AudioClips& AudioClips::Of(const Engine& e) {
  if (AudioClips* m = e.GetModule<AudioClips>()) return *m;
  // Built once, by the first call that finds no module. A missing file leaves it empty with no
  // error; a bad one is reported a single time, in the log of whichever engine asks first.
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
  // Entries are stored as they are read, so those ahead of a bad one stay registered although an
  // error is returned. A name already present takes the new length.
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
  // With the length left out, the value reads back as a bare name and goes on following the
  // registry.
  if (c.length < 0) return c.name;
  return Json{{"name", c.name}, {"length", c.length}};
}

std::string FieldTraits<AudioClip>::FromJson(AudioClip& c, const Json& j, RefContext&) {
  if (j.is_null()) { c = {}; return {}; }
  if (j.is_string()) { c = {j.get<std::string>(), -1}; return {}; }
  if (j.is_object()) {
    // Filled apart from c, so a bad record leaves the caller's clip as it was.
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

namespace {
// Seconds of sound in a PCM WAV file; below 0 when it is not one.
double WavSeconds(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char riff[12];
  if (!in.read(riff, 12) || std::string(riff, 4) != "RIFF" || std::string(riff + 8, 4) != "WAVE") return -1;
  auto u32 = [](const unsigned char* b) { return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24); };
  uint32_t rate = 0, bytesPerFrame = 0;
  unsigned char head[8];
  while (in.read(reinterpret_cast<char*>(head), 8)) {
    std::string id(reinterpret_cast<char*>(head), 4);
    uint32_t size = u32(head + 4);
    if (id == "fmt " && size >= 16) {
      unsigned char f[16];
      if (!in.read(reinterpret_cast<char*>(f), 16)) return -1;
      rate = u32(f + 4);
      bytesPerFrame = f[12] | (f[13] << 8);
      // Chunks are padded to an even size, so an odd one has one more byte to skip.
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (id == "data") {
      // 264600 bytes at 4 per frame and 44100 frames a second last 1.5 s. Data met before the
      // format chunk has no rate to divide by and gives -1.
      return rate && bytesPerFrame ? static_cast<double>(size) / bytesPerFrame / rate : -1;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return -1;
}
}  // namespace

std::string AudioClips::CheckFiles(const std::filesystem::path& folder) const {
  std::string out;
  for (const auto& [name, length] : lengths_) {
    std::string err;
    const std::filesystem::path file = folder / (name + ".wav");
    if (!std::filesystem::exists(file)) {
      err = "no file " + file.string();
    } else if (double s = WavSeconds(file); s < 0) {
      err = file.string() + " is not a PCM WAV file";
    } else if (std::fabs(s - length) > 0.05) {
      err = file.string() + " lasts " + std::to_string(s) + " s, listed as " + std::to_string(length) + " s";
    }
    if (!err.empty()) out += (out.empty() ? "" : "; ") + ("clip \"" + name + "\": " + err);
  }
  return out;
}

}  // namespace ish
