/*
 * Stores a bake as a fixed header followed by the raw bytes, in a file named after the hash.
 * Writing fills the header from the bytes, and reading checks it field by field before handing the
 * body back, so a change to one side needs the same change in the other. Failures come back as an
 * empty result or false, with the reason in `why`.
 */
#include "engine/nav/NavBakeFile.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace ish {

namespace fs = std::filesystem;

namespace {
constexpr char kMagic[8] = {'I', 'S', 'H', 'N', 'A', 'V', 'B', 'K'};

// Goes to disk as it lies in memory, in the machine's own byte order. `reserved` keeps the 64-bit
// fields aligned without hidden padding: 8 + 4 + 4 + 3 * 8 = 40 bytes.
struct Header {
  char magic[8];
  uint32_t version;
  uint32_t reserved;
  uint64_t hash;
  uint64_t length;
  uint64_t checksum;
};

uint64_t Checksum(const unsigned char* p, size_t n) {
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}
}  // namespace

fs::path NavBakeFile::PathOf(uint64_t hash) const {
  // Zero-padded to a fixed width: 0x2a gives fourteen zeros, then "2a.navbake". With the ending
  // null that is 25 characters, within the 32.
  char name[32];
  std::snprintf(name, sizeof(name), "%016llx.navbake", static_cast<unsigned long long>(hash));
  return dir_ / name;
}

std::vector<unsigned char> NavBakeFile::Read(uint64_t hash, std::string& why) const {
  fs::path p = PathOf(hash);
  std::ifstream in(p, std::ios::binary);
  if (!in) {
    why = "none";
    return {};
  }
  std::error_code ec;
  const uintmax_t size = fs::file_size(p, ec);
  auto damaged = [&](const char* what) {
    why = p.string() + " is damaged (" + what + ")";
    return std::vector<unsigned char>{};
  };
  // Must come before the length check, where size - sizeof(Header) would wrap round for a shorter
  // file.
  if (ec || size < sizeof(Header)) return damaged("too short");
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof(h))) return damaged("unreadable");
  if (std::memcmp(h.magic, kMagic, sizeof(kMagic)) != 0) return damaged("not a bake");
  if (h.version != kVersion) return damaged("another version");
  // Catches a file copied or renamed to the name of another hash.
  if (h.hash != hash) return damaged("of another bake");
  // The length is checked against the file before anything is allocated for it.
  if (h.length == 0 || h.length > kMaxBytes || h.length != size - sizeof(Header)) return damaged("wrong length");
  std::vector<unsigned char> body(static_cast<size_t>(h.length));
  if (!in.read(reinterpret_cast<char*>(body.data()), static_cast<std::streamsize>(body.size())))
    return damaged("cut short");
  if (h.checksum != Checksum(body.data(), body.size())) return damaged("wrong checksum");
  return body;
}

bool NavBakeFile::Write(uint64_t hash, const std::vector<unsigned char>& bytes, std::string& why) const {
  if (bytes.empty() || bytes.size() > kMaxBytes) {
    why = "a bake of " + std::to_string(bytes.size()) + " bytes is not kept";
    return false;
  }
  std::error_code ec;
  fs::create_directories(dir_, ec);
  fs::path p = PathOf(hash);
  // The process id keeps processes apart, the counter keeps apart the threads and calls within
  // one.
  static std::atomic<unsigned> serial{0};
  fs::path tmp = p;
  tmp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof(kMagic));
    h.version = kVersion;
    h.hash = hash;
    h.length = bytes.size();
    h.checksum = Checksum(bytes.data(), bytes.size());
    out.write(reinterpret_cast<const char*>(&h), sizeof(h));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Also catches a failed open or an earlier failed write, since the stream's error state lasts;
    // a directory that could not be made shows up here too.
    if (!out.flush()) {
      why = "cannot write " + tmp.string();
      out.close();
      fs::remove(tmp, ec);
      return false;
    }
  }
  fs::rename(tmp, p, ec);
  if (ec) {
    why = "cannot rename " + tmp.string() + ": " + ec.message();
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace ish
