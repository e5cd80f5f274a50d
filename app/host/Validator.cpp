#include "app/host/Validator.h"

#include <algorithm>

#include "app/host/Host.h"

namespace ish {

namespace fs = std::filesystem;

namespace {
std::string CheckBuildList(const fs::path& file, std::vector<std::string>& warnings) {
  Json j;
  std::string err = DataStore::ReadJson(file, j);
  if (!err.empty()) return err;
  if (!j.is_array()) return file.string() + ": expected an array of scene names";
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_string()) return file.string() + ": [" + std::to_string(i) + "]: a scene name (string), got " + j[i].dump();
    fs::path scene = file.parent_path() / (j[i].get<std::string>() + ".json");
    if (!fs::exists(scene))
      warnings.push_back(file.string() + ": [" + std::to_string(i) + "]: no scene file " + scene.filename().string() +
                         " yet");
  }
  return {};
}

void Collect(const fs::path& p, std::vector<fs::path>& files, std::vector<std::string>& errors) {
  std::error_code ec;
  if (fs::is_directory(p, ec)) {
    std::vector<fs::path> found;
    for (auto it = fs::recursive_directory_iterator(p, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file() && it->path().extension() == ".json") found.push_back(it->path());
    if (ec) errors.push_back(p.string() + ": cannot be listed: " + ec.message());
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  } else if (fs::exists(p, ec)) {
    files.push_back(p);
  } else {
    errors.push_back(p.string() + ": no such file");
  }
}
}  // namespace

ValidationReport ValidatePaths(Host& host, const std::vector<fs::path>& paths) {
  ValidationReport r;
  std::vector<fs::path> files;
  for (const fs::path& p : paths) Collect(p, files, r.errors);
  for (const fs::path& f : files) {
    ++r.filesChecked;
    std::string err = f.filename() == "build.json" ? CheckBuildList(f, r.warnings) : host.store().ValidateFile(host.engine(), f);
    if (!err.empty()) r.errors.push_back(err);
  }
  return r;
}

}  // namespace ish
