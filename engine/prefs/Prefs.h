#pragma once
// The stored settings: integers by string key; an absent key reads 0. A write is visible at
// once and is on disk by the end of the frame (EndFrame): the new file is written beside the
// old one, flushed, and renamed over it. The previous sound copy is kept as prefs.json.bak and
// is only ever replaced by a sound file, so no failed or interrupted save can lose it; a
// damaged file is reported and the previous copy used. Coins are never lost.
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Module.h"

namespace ish {

class Prefs : public Module {
 public:
  // Longest key stored, in bytes.
  static constexpr size_t kMaxKeyLength = 256;

  // Empty dir: kept in memory only (tests that need no disk). A folder that cannot be used
  // keeps the settings in memory too, said once.
  explicit Prefs(std::filesystem::path dir, Log* log = nullptr);

  int GetInt(const std::string& key, int fallback = 0) const;
  // A key that CheckKey refuses is not stored (logged).
  void SetInt(const std::string& key, int value);
  void DeleteKey(const std::string& key);
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  const std::map<std::string, int>& All() const { return values_; }
  bool dirty() const { return dirty_; }
  // Writes now if anything changed. False when the disk refused (logged once until a write
  // succeeds again; every later frame retries quietly).
  bool Flush();
  // What the last load reported ("" when the file was sound or absent).
  const std::string& loadReport() const { return loadReport_; }
  const std::filesystem::path& file() const { return file_; }
  // True when the settings live in memory only (no folder, or one that cannot be used).
  bool inMemory() const { return file_.empty(); }

  // Why a key cannot be stored (empty, too long, not UTF-8); empty when it can.
  static std::string CheckKey(const std::string& key);

  void EndFrame(Engine&) override { Flush(); }

  static Prefs* Of(Engine& e) { return e.GetModule<Prefs>(); }

 private:
  void Load();
  bool LoadFrom(const std::filesystem::path& p, std::string& err);
  bool WriteFlushed(const std::filesystem::path& p, const std::string& text, std::string& err);
  bool KeepBackup(std::string& err);
  void Report(const std::string& s);
  void Error(const std::string& s);

  std::filesystem::path dir_, file_, backup_;
  std::map<std::string, int> values_;
  bool dirty_ = false;
  bool fileSound_ = false;    // prefs.json is known to hold a sound copy (loaded or written by us)
  bool failing_ = false;      // the last write failed and was reported
  std::string loadReport_;
  Log* log_;
};

}  // namespace ish
