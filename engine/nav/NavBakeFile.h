#pragma once
// Private to the navigation module: baked meshes kept on disk, keyed by the hash of what they
// were baked from. A file is trusted only when its header (mark, version, hash, length) and
// checksum all agree; anything else is ignored (and baked again by the caller).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ish {

class NavBakeFile {
 public:
  // Raised whenever the bake's recipe or this file's layout changes: older files are refused.
  static constexpr uint32_t kVersion = 2;
  // No bake of a 2 km world comes near this; a header claiming more is damaged.
  static constexpr uint64_t kMaxBytes = 64ull << 20;

  explicit NavBakeFile(std::filesystem::path dir) : dir_(std::move(dir)) {}
  // The bake for `hash`, or empty when there is none or it is damaged (`why` says which).
  std::vector<unsigned char> Read(uint64_t hash, std::string& why) const;
  // Written beside under a name of this writer's own, then renamed over: a stop half-way
  // leaves no half file under the real name, and two writers never share a half file.
  bool Write(uint64_t hash, const std::vector<unsigned char>& bytes, std::string& why) const;
  std::filesystem::path PathOf(uint64_t hash) const;

 private:
  std::filesystem::path dir_;
};

}  // namespace ish
