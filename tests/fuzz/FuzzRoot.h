#pragma once
// What the fuzz targets share: a data folder of their own that sees the shipped data through
// links, with the file under test written where a load looks for it; and a check that stops
// the run (so the fuzzer keeps the input) when a promise of the game is broken.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace ish::fuzz {

class FuzzRoot {
 public:
  FuzzRoot();  // a fresh folder under the temporary directory, removed again at exit
  ~FuzzRoot();
  FuzzRoot(const FuzzRoot&) = delete;
  FuzzRoot& operator=(const FuzzRoot&) = delete;

  const std::filesystem::path& path() const { return root_; }
  // Writes `sub`/`file` (replacing what was there; `sub` may be empty) and returns its path.
  std::filesystem::path Write(const std::string& sub, const std::string& file, const std::string& text) const;
  // Puts the shipped `sub`/`file` back in place of a written one (or removes it).
  void Restore(const std::string& sub, const std::string& file) const;

 private:
  std::filesystem::path root_;
};

// The name a scene or template file gives itself under `key` when it is one a file could
// have, else `fallback`: inputs are loaded under their own name, so shipped files are seeds.
std::string NameIn(const std::string& text, const char* key, const std::string& fallback);

// The shipped data folder of this checkout.
std::filesystem::path ShippedData();

// Prints `what` (to stderr) when ISH_FUZZ_VERBOSE is set: what each input came to.
void Say(const std::string& what);

// Prints `what` and aborts when `ok` is false.
void Check(bool ok, const std::string& what);

inline std::string Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace ish::fuzz

// The fuzz targets live in one program (it links the whole game once); each registers itself
// by name and the run picks one: the first argument of a seed run, ISH_FUZZ_TARGET under
// libFuzzer.
namespace ish::fuzz {
using Target = int (*)(const uint8_t* data, size_t size);
struct Registrar {
  Registrar(const char* name, Target target);
};
Target FindTarget(const std::string& name);
std::string TargetNames();
}  // namespace ish::fuzz

#define ISH_FUZZ_TARGET(name, fn) static const ::ish::fuzz::Registrar ish_fuzz_##name(#name, fn)
