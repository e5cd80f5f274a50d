#pragma once
// `ironshift validate`: the checks of every scene load, without starting anything.
#include <filesystem>
#include <string>
#include <vector>

namespace ish {

class Host;

struct ValidationReport {
  size_t filesChecked = 0;
  std::vector<std::string> errors;    ///< one per bad file: its first error
  std::vector<std::string> warnings;  ///< build-list names whose scene is not written yet
  bool ok() const { return errors.empty(); }
};

// Checks data files; a folder stands for every .json below it. Each file is checked as what its
// place says: scenes/ and templates/ as scenes and templates; audio/clips.json, materials.json,
// models.json (with the materials its parts name) and animators/ by their own readers; any
// other .json for its syntax. A build list (scenes/build.json) must be an array of names; a
// name with no scene file beside it is a warning, since scenes arrive one at a time while the
// list is fixed.
ValidationReport ValidatePaths(Host& host, const std::vector<std::filesystem::path>& paths);

}  // namespace ish
