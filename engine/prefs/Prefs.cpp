#include "engine/prefs/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/data/JsonText.h"
#include "engine/data/Utf8.h"

namespace ish {

namespace fs = std::filesystem;

namespace {
std::string Errno() { return std::strerror(errno); }

}  // namespace

Prefs::Prefs(fs::path dir, Log* log) : dir_(std::move(dir)), log_(log) {
  if (dir_.empty()) return;
  file_ = dir_ / "prefs.json";
  backup_ = dir_ / "prefs.json.bak";
  Load();
}

void Prefs::Load() {
  // A save folder that cannot be made or searched, or a file whose state cannot be known (a
  // link loop, a name too long), leaves nowhere to save: the game plays on from memory.
  auto unusable = [&](const std::string& what, const std::error_code& ec) {
    Report("Prefs: " + what + " (" + ec.message() + "); the settings are kept in memory for this session");
    file_.clear();
    backup_.clear();
  };
  std::error_code ec;
  fs::create_directories(dir_, ec);
  const bool isDir = fs::is_directory(dir_, ec);
  if (ec || !isDir) return unusable("cannot use the save folder " + dir_.string(),
                                    ec ? ec : std::make_error_code(std::errc::not_a_directory));
  const fs::file_status st = fs::status(file_, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) return unusable("cannot reach " + file_.string(), ec);
  const bool fileThere = fs::exists(st);
  std::error_code bec;
  const bool backupThere = fs::exists(fs::status(backup_, bec)) && !bec;

  std::string err;
  if (fileThere) {
    if (LoadFrom(file_, err)) {
      fileSound_ = true;
      return;
    }
    const std::string first = err;
    // The damaged file is put aside as evidence; the previous copy stays as it is until a
    // sound file has been written over the damaged one.
    if (fs::is_regular_file(st)) ::rename(file_.c_str(), (dir_ / "prefs.json.damaged").c_str());
    if (backupThere && LoadFrom(backup_, err)) {
      Report("Prefs: " + first + "; using the previous copy " + backup_.string());
      dirty_ = true;  // rewrite a sound file at the next flush
      return;
    }
    Report("Prefs: " + first + (backupThere ? "; the previous copy is damaged too: " + err : "") +
           "; starting from defaults, the damaged file is kept as prefs.json.damaged");
    values_.clear();
    return;
  }
  // The last write may have stopped between its two renames.
  if (backupThere && LoadFrom(backup_, err)) dirty_ = true;
}

void Prefs::Report(const std::string& s) {
  loadReport_ = s;
  Error(s);
}

void Prefs::Error(const std::string& s) {
  if (log_) log_->Error("{}", s);
  else std::fprintf(stderr, "%s\n", s.c_str());
}

std::string Prefs::CheckKey(const std::string& key) {
  if (key.empty()) return "the key is empty";
  if (key.size() > kMaxKeyLength) return "the key is longer than " + std::to_string(kMaxKeyLength) + " bytes";
  if (!utf8::Valid(key)) return "the key is not valid UTF-8";
  return {};
}

bool Prefs::LoadFrom(const fs::path& p, std::string& err) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  if (in) ss << in.rdbuf();
  if (!in || in.bad()) {
    err = p.string() + " cannot be read";
    return false;
  }
  Json j;
  if (std::string e = ParseJsonText(ss.str(), j, p.string(), /*comments=*/false); !e.empty()) {
    err = p.string() + " is damaged (" + e + ")";
    return false;
  }
  if (!j.is_object()) {
    err = p.string() + " is damaged (not an object of integers)";
    return false;
  }
  std::map<std::string, int> v;
  for (auto& [k, val] : j.items()) {
    if (std::string why = CheckKey(k); !why.empty()) {
      err = p.string() + " is damaged (" + why + ")";
      return false;
    }
    if (!val.is_number_integer()) {
      err = p.string() + " is damaged (" + k + " is not an integer)";
      return false;
    }
    const bool fits = val.is_number_unsigned() ? std::in_range<int>(val.get<unsigned long long>())
                                               : std::in_range<int>(val.get<long long>());
    if (!fits) {
      err = p.string() + " is damaged (" + k + " = " + JsonExcerpt(val) + " is beyond 32 bits)";
      return false;
    }
    v[k] = val.get<int>();
  }
  values_ = std::move(v);
  return true;
}

int Prefs::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void Prefs::SetInt(const std::string& key, int value) {
  if (std::string why = CheckKey(key); !why.empty()) {
    Error("Prefs: not stored: " + why);
    return;
  }
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  values_[key] = value;
  dirty_ = true;
}

void Prefs::DeleteKey(const std::string& key) {
  if (values_.erase(key)) dirty_ = true;
}

bool Prefs::WriteFlushed(const fs::path& p, const std::string& text, std::string& err) {
  // Made afresh, never through a link or over a file someone else placed there.
  ::unlink(p.c_str());
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    err = "cannot create " + p.string() + ": " + Errno();
    return false;
  }
  size_t off = 0;
  while (off < text.size()) {
    ssize_t n = ::write(fd, text.data() + off, text.size() - off);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = "cannot write " + p.string() + ": " + Errno();
      ::close(fd);
      return false;
    }
    off += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    err = "cannot flush " + p.string() + ": " + Errno();
    return false;
  }
  return true;
}

bool Prefs::KeepBackup(std::string& err) {
  // Only a sound file becomes the previous copy; until one is in place the old copy stays.
  if (!fileSound_) return true;
  const fs::path tmp = dir_ / "prefs.json.bak.tmp";
  ::unlink(tmp.c_str());
  if (::link(file_.c_str(), tmp.c_str()) != 0) {
    // No hard links here: copy the bytes instead.
    std::ifstream in(file_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    if (!in || !WriteFlushed(tmp, ss.str(), err)) {
      if (err.empty()) err = "cannot read " + file_.string();
      return false;
    }
  }
  // A rename replaces the old copy in one step: there is always a previous copy.
  if (::rename(tmp.c_str(), backup_.c_str()) != 0) {
    err = "cannot keep " + backup_.string() + ": " + Errno();
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

bool Prefs::Flush() {
  if (!dirty_ || file_.empty()) return true;
  Json j = Json::object();
  for (auto& [k, v] : values_) j[k] = v;
  const std::string text = j.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
  const fs::path tmp = dir_ / "prefs.json.tmp";
  std::string err;
  bool ok = WriteFlushed(tmp, text, err);
  // Failing to refresh the previous copy does not stop the save: the old copy is still sound.
  std::string backupErr;
  if (ok && !KeepBackup(backupErr)) Error("Prefs: " + backupErr + "; the older previous copy is kept");
  if (ok && ::rename(tmp.c_str(), file_.c_str()) != 0) {
    err = "cannot replace " + file_.string() + ": " + Errno();
    ok = false;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    if (!failing_) Error("Prefs: " + err + "; the settings stay in memory and are retried every frame");
    failing_ = true;
    return false;
  }
  int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  dirty_ = false;
  fileSound_ = true;
  if (failing_) {
    failing_ = false;
    if (log_) log_->Info("Prefs: saved again to {}", file_.string());
  }
  return true;
}

}  // namespace ish
