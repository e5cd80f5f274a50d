#pragma once
// Private to the navigation module: baked meshes kept on disk, keyed by the hash of what they
// were baked from. A file is trusted only when its header, hash, length and checksum all
// agree; anything else is ignored (and baked again by the caller).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ish {

class NavBakeFile {
 public:
  explicit NavBakeFile(std::filesystem::path dir) : dir_(std::move(dir)) {}
  // The bake for `hash`, or empty when there is none or it is damaged (`why` says which).
  std::vector<unsigned char> Read(uint64_t hash, std::string& why) const;
  // Written beside, then renamed over: a stop half-way leaves no half file under the name.
  bool Write(uint64_t hash, const std::vector<unsigned char>& bytes, std::string& why) const;
  std::filesystem::path PathOf(uint64_t hash) const;

 private:
  std::filesystem::path dir_;
};

}  // namespace ish
