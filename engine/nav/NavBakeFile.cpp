#include "engine/nav/NavBakeFile.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace ish {

namespace fs = std::filesystem;

namespace {
constexpr char kMagic[8] = {'I', 'S', 'H', 'N', 'A', 'V', '0', '1'};

struct Header {
  char magic[8];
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
  std::vector<unsigned char> all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Header h{};
  if (all.size() < sizeof(Header)) {
    why = p.string() + " is damaged (too short)";
    return {};
  }
  std::memcpy(&h, all.data(), sizeof(Header));
  const unsigned char* body = all.data() + sizeof(Header);
  size_t n = all.size() - sizeof(Header);
  if (std::memcmp(h.magic, kMagic, sizeof(kMagic)) != 0 || h.hash != hash || h.length != n ||
      h.checksum != Checksum(body, n) || n == 0) {
    why = p.string() + " is damaged or of another bake";
    return {};
  }
  return std::vector<unsigned char>(body, body + n);
}

bool NavBakeFile::Write(uint64_t hash, const std::vector<unsigned char>& bytes, std::string& why) const {
  std::error_code ec;
  fs::create_directories(dir_, ec);
  fs::path p = PathOf(hash);
  fs::path tmp = p;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof(kMagic));
    h.hash = hash;
    h.length = bytes.size();
    h.checksum = Checksum(bytes.data(), bytes.size());
    out.write(reinterpret_cast<const char*>(&h), sizeof(h));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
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
