/*
 * Checks data files and gathers one error per bad file. ValidatePaths expands folders through
 * Collect, sorts each file into a Kind by its folder and name, and calls the check for that kind.
 * A check returns an empty string for a good file or its first error, so the loop goes on to the
 * next file after a failure. Model files are also checked against the material and mesh files
 * lying beside them.
 */
#include "app/host/Validator.h"

#include <algorithm>

#include "app/host/Host.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/data/ModelLibrary.h"
#include "engine/render/Materials.h"
#include "engine/render/Meshes.h"
#include "platform/controls/InputBindings.h"

namespace ish {

namespace fs = std::filesystem;

namespace {
// A listed scene without a file is a warning, while a wrong shape ends the check with an error.
// Entry "Menu" in scenes/build.json is looked for as scenes/Menu.json.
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

std::string CheckController(const fs::path& file) {
  Json j;
  std::string err = DataStore::ReadJson(file, j);
  if (!err.empty()) return err;
  AnimatorController c;
  err = ParseController(j, c);
  // ParseController sees only the JSON, so the file name is put in front of its error here.
  return err.empty() ? err : file.string() + ": " + err;
}

// Every mesh a model's part names is in the mesh library beside it (none there: no meshes).
std::string CheckModelMeshes(const fs::path& file) {
  // CheckModels calls this only after ModelLibrary has accepted the file; the indexing below
  // relies on that and does not check the layout again.
  Json j;
  if (std::string err = DataStore::ReadJson(file, j); !err.empty()) return err;
  Meshes meshes;
  fs::path meshFile = file.parent_path() / "meshes.json";
  std::error_code ec;
  if (fs::exists(meshFile, ec))
    if (std::string err = meshes.LoadFile(meshFile); !err.empty()) return err;
  for (auto& [name, model] : j["models"].items())
    for (size_t i = 0; i < model["parts"].size(); ++i) {
      const Json& part = model["parts"][i];
      if (part.contains("mesh") && part["mesh"].is_string() && !meshes.Find(part["mesh"].get<std::string>()))
        return file.string() + ": models." + name + ".parts[" + std::to_string(i) + "].mesh: no mesh named \"" +
               part["mesh"].get<std::string>() + "\" in " + meshFile.string();
    }
  return {};
}

// The library itself, and every material its parts name by name is in the material library beside it.
std::string CheckModels(const fs::path& file) {
  ModelLibrary lib;
  if (std::string err = lib.LoadFile(file); !err.empty()) return err;
  Materials materials;
  fs::path matFile = file.parent_path() / "materials.json";
  std::error_code ec;
  if (fs::exists(matFile, ec))
    if (std::string err = materials.LoadFile(matFile); !err.empty()) return err;
  for (const ModelLibrary::MaterialUse& u : lib.materialUses())
    if (!materials.Find(u.material)) return u.at + ": no material named \"" + u.material + "\" in " + matFile.string();
  // Runs last, so a missing material is reported before a missing mesh.
  return CheckModelMeshes(file);
}

std::string CheckSyntax(const fs::path& file) {
  Json j;
  return DataStore::ReadJson(file, j);
}

enum class Kind { SceneOrTemplate, BuildList, Clips, Materials, Meshes, Models, Controller, Input, Other };

// What a file is, by where it lies in a data folder. A file named on its own, outside those
// places, is taken for a scene or template.
Kind KindOf(const fs::path& f, bool named) {
  const std::string dir = f.parent_path().filename().string();
  const std::string name = f.filename().string();
  // Must come before the next test, which would take build.json for a scene. The name tests also
  // precede the animators test, so animators/materials.json counts as a materials file.
  if (dir == "scenes" && name == "build.json") return Kind::BuildList;
  if (dir == "scenes" || dir == "templates") return Kind::SceneOrTemplate;
  if (dir == "audio" && name == "clips.json") return Kind::Clips;
  if (name == "materials.json") return Kind::Materials;
  if (name == "models.json") return Kind::Models;
  if (name == "meshes.json") return Kind::Meshes;
  if (name == "input.json") return Kind::Input;
  if (dir == "animators") return Kind::Controller;
  return named ? Kind::SceneOrTemplate : Kind::Other;
}

struct Entry {
  fs::path file;
  bool named;  // given on the command line rather than found in a folder
};

// A folder gives its .json files with named false; a single file is taken whatever its extension,
// with named true. Paths are not compared, so a file given twice is checked twice.
void Collect(const fs::path& p, std::vector<Entry>& files, std::vector<std::string>& errors) {
  std::error_code ec;
  if (fs::is_directory(p, ec)) {
    std::vector<fs::path> found;
    // The iterator reports trouble through ec instead of throwing. A failure ends the walk, but
    // files found before it are still checked.
    for (auto it = fs::recursive_directory_iterator(p, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file() && it->path().extension() == ".json") found.push_back(it->path());
    if (ec) errors.push_back(p.string() + ": cannot be listed: " + ec.message());
    // Directory order is unspecified; sorting makes the reports repeatable.
    std::sort(found.begin(), found.end());
    for (const fs::path& f : found) files.push_back({f, false});
  } else if (fs::exists(p, ec)) {
    files.push_back({p, true});
  } else {
    errors.push_back(p.string() + ": no such file");
  }
}
}  // namespace

ValidationReport ValidatePaths(Host& host, const std::vector<fs::path>& paths) {
  ValidationReport r;
  std::vector<Entry> files;
  for (const fs::path& p : paths) Collect(p, files, r.errors);
  for (const auto& [f, named] : files) {
    // A path that does not exist has added an error but no entry, so filesChecked leaves it out.
    ++r.filesChecked;
    std::string err;
    switch (KindOf(f, named)) {
      case Kind::SceneOrTemplate: err = host.store().ValidateFile(host.engine(), f); break;
      case Kind::BuildList: err = CheckBuildList(f, r.warnings); break;
      case Kind::Clips: {
        AudioClips clips;
        err = clips.LoadFile(f);
        // CheckFiles works on the clips just read, so it runs only after a load without error.
        if (err.empty()) err = clips.CheckFiles(f.parent_path());
        break;
      }
      // A temporary library takes the file, so the host's own Materials module keeps its contents.
      case Kind::Materials: err = Materials().LoadFile(f); break;
      case Kind::Meshes: err = Meshes().LoadFile(f); break;
      case Kind::Models: err = CheckModels(f); break;
      case Kind::Controller: err = CheckController(f); break;
      case Kind::Input: {
        InputBindings b;
        err = InputBindings::Load(f, b);
        break;
      }
      case Kind::Other: err = CheckSyntax(f); break;
    }
    if (!err.empty()) r.errors.push_back(err);
  }
  return r;
}

}  // namespace ish
