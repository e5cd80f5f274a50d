#include "engine/prefs/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/Reflection.h"

namespace ish {

namespace fs = std::filesystem;

Prefs::Prefs(fs::path dir, Log* log) : dir_(std::move(dir)), log_(log) {
  if (dir_.empty()) return;
  file_ = dir_ / "prefs.json";
  backup_ = dir_ / "prefs.json.bak";
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) Report("Prefs: cannot create " + dir_.string() + ": " + ec.message());
  std::string err;
  if (fs::exists(file_)) {
    if (LoadFrom(file_, err)) return;
    std::string first = err;
    if (fs::exists(backup_) && LoadFrom(backup_, err)) {
      Report("Prefs: " + first + "; using the previous copy " + backup_.string());
      fs::copy_file(file_, dir_ / "prefs.json.damaged", fs::copy_options::overwrite_existing, ec);
      dirty_ = true;  // rewrite a sound file at the next flush
      fileDamaged_ = true;
      return;
    }
    Report("Prefs: " + first + (fs::exists(backup_) ? "; the previous copy is damaged too: " + err : "") +
           "; starting from defaults, the damaged file is kept as prefs.json.damaged");
    fs::copy_file(file_, dir_ / "prefs.json.damaged", fs::copy_options::overwrite_existing, ec);
    values_.clear();
    return;
  }
  // The last write may have stopped between its two renames.
  if (fs::exists(backup_) && LoadFrom(backup_, err)) dirty_ = true;
}

void Prefs::Report(const std::string& s) {
  loadReport_ = s;
  if (log_) log_->Error("{}", s);
  else std::fprintf(stderr, "%s\n", s.c_str());
}

bool Prefs::LoadFrom(const fs::path& p, std::string& err) {
  std::ifstream in(p, std::ios::binary);
  if (!in) {
    err = p.string() + " cannot be read";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  Json j;
  try {
    j = Json::parse(ss.str());
  } catch (const std::exception& e) {
    err = p.string() + " is damaged (" + e.what() + ")";
    return false;
  }
  if (!j.is_object()) {
    err = p.string() + " is damaged (not an object of integers)";
    return false;
  }
  std::map<std::string, int> v;
  for (auto& [k, val] : j.items()) {
    if (!val.is_number_integer() || val.get<long long>() < std::numeric_limits<int>::min() ||
        val.get<long long>() > std::numeric_limits<int>::max()) {
      err = p.string() + " is damaged (" + k + " is not an integer)";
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
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  values_[key] = value;
  dirty_ = true;
}

void Prefs::DeleteKey(const std::string& key) {
  if (values_.erase(key)) dirty_ = true;
}

bool Prefs::Flush() {
  if (!dirty_ || file_.empty()) return true;
  Json j = Json::object();
  for (auto& [k, v] : values_) j[k] = v;
  std::string text = j.dump(1) + "\n";
  fs::path tmp = dir_ / "prefs.json.tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  size_t off = 0;
  while (ok && off < text.size()) {
    ssize_t n = ::write(fd, text.data() + off, text.size() - off);
    if (n <= 0) ok = false;
    else off += static_cast<size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (fd >= 0) ::close(fd);
  std::error_code ec;
  if (ok && fs::exists(file_) && !fileDamaged_) {
    // Keep the previous copy: a hard link survives the rename of the new file over the old.
    fs::remove(backup_, ec);
    fs::create_hard_link(file_, backup_, ec);
    if (ec) fs::copy_file(file_, backup_, fs::copy_options::overwrite_existing, ec);
  }
  if (ok) {
    fs::rename(tmp, file_, ec);
    ok = !ec;
  }
  if (ok) {
    int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
    dirty_ = false;
    fileDamaged_ = false;
    return true;
  }
  std::string msg = "Prefs: cannot write " + file_.string() + "; the settings stay in memory and are retried";
  if (log_) log_->Error("{}", msg);
  else std::fprintf(stderr, "%s\n", msg.c_str());
  return false;
}

}  // namespace ish
