/*
 * Builds and removes the temporary data folder, keeps the table of fuzz targets and reports broken
 * checks. Shipped files appear in the folder as links, which Write replaces with real files and
 * Restore puts back.
 */
#include "tests/fuzz/FuzzRoot.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include "engine/data/JsonText.h"

namespace ish::fuzz {

namespace fs = std::filesystem;

fs::path ShippedData() { return fs::path(ISH_SOURCE_DIR) / "data"; }

FuzzRoot::FuzzRoot() {
  // mkdtemp replaces the six X's in place, so the string must be writable and holds the real
  // folder name afterwards.
  std::string pattern = (fs::temp_directory_path() / "ish_fuzz_XXXXXX").string();
  Check(::mkdtemp(pattern.data()) != nullptr, "cannot make a temporary folder");
  root_ = pattern;
  // scenes/, templates/ and animators/ are folders of links, so a file under test can sit
  // beside the shipped ones; everything else is linked whole.
  for (const fs::directory_entry& e : fs::directory_iterator(ShippedData())) {
    const std::string name = e.path().filename().string();
    if (name == "scenes" || name == "templates" || name == "animators") {
      fs::create_directory(root_ / name);
      for (const fs::directory_entry& f : fs::directory_iterator(e.path()))
        fs::create_symlink(f.path(), root_ / name / f.path().filename());
    } else {
      fs::create_symlink(e.path(), root_ / name);
    }
  }
}

FuzzRoot::~FuzzRoot() {
  std::error_code ec;
  // Removes the links themselves, not the shipped files they point to. The error code keeps a
  // failed removal from throwing out of the destructor.
  fs::remove_all(root_, ec);
}

fs::path FuzzRoot::Write(const std::string& sub, const std::string& file, const std::string& text) const {
  const fs::path p = root_ / sub / file;
  std::error_code ec;
  fs::remove(p, ec);  // never write through a link into the shipped data
  // The temporary stream closes at the end of this statement, so the text is flushed before the
  // path is returned.
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

void FuzzRoot::Restore(const std::string& sub, const std::string& file) const {
  std::error_code ec;
  fs::remove(root_ / sub / file, ec);
  const fs::path shipped = ShippedData() / sub / file;
  if (fs::exists(shipped, ec)) fs::create_symlink(shipped, root_ / sub / file, ec);
}

std::string NameIn(const std::string& text, const char* key, const std::string& fallback) {
  Json doc;
  if (!ParseJsonText(text, doc, "").empty() || !doc.is_object()) return fallback;
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_string()) return fallback;
  const std::string name = it->get<std::string>();
  if (name.empty() || name.size() > 64) return fallback;
  // With only letters, digits and underscores, a name cannot hold a separator or dots that lead to
  // another folder.
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return fallback;
  return name;
}

void Say(const std::string& what) {
  static const bool verbose = std::getenv("ISH_FUZZ_VERBOSE") != nullptr;
  if (verbose) std::fprintf(stderr, "  %s\n", what.substr(0, 400).c_str());
}

namespace {
// A static inside a function, because registrars in other source files run during static
// initialisation in no fixed order; the first one to call creates the map.
std::map<std::string, Target>& Targets() {
  static std::map<std::string, Target> all;
  return all;
}
}  // namespace

Registrar::Registrar(const char* name, Target target) { Targets()[name] = target; }

Target FindTarget(const std::string& name) {
  auto it = Targets().find(name);
  return it == Targets().end() ? nullptr : it->second;
}

std::string TargetNames() {
  std::string s;
  for (auto& [name, _] : Targets()) s += (s.empty() ? "" : " ") + name;
  return s;
}

void Check(bool ok, const std::string& what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::abort();
}

}  // namespace ish::fuzz
