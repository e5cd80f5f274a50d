#pragma once
// The stored settings: integers by string key; an absent key reads 0. A write is visible at
// once and is on disk by the end of the frame (EndFrame): the new file is written beside the
// old one, flushed, and renamed over it; the previous copy is kept as prefs.json.bak, and a
// damaged file is reported and the previous copy used. Coins are never lost.
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Module.h"

namespace ish {

class Prefs : public Module {
 public:
  // Empty dir: kept in memory only (tests that need no disk).
  explicit Prefs(std::filesystem::path dir, Log* log = nullptr);

  int GetInt(const std::string& key, int fallback = 0) const;
  void SetInt(const std::string& key, int value);
  void DeleteKey(const std::string& key);
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  const std::map<std::string, int>& All() const { return values_; }
  bool dirty() const { return dirty_; }
  // Writes now if anything changed. False (and logged) when the disk refused.
  bool Flush();
  // What the last load reported ("" when the file was sound or absent).
  const std::string& loadReport() const { return loadReport_; }
  const std::filesystem::path& file() const { return file_; }

  void EndFrame(Engine&) override { Flush(); }

  static Prefs* Of(Engine& e) { return e.GetModule<Prefs>(); }

 private:
  bool LoadFrom(const std::filesystem::path& p, std::string& err);
  void Report(const std::string& s);

  std::filesystem::path dir_, file_, backup_;
  std::map<std::string, int> values_;
  bool dirty_ = false;
  bool fileDamaged_ = false;  // prefs.json is the damaged one: it never becomes the kept copy
  std::string loadReport_;
  Log* log_;
};

}  // namespace ish
