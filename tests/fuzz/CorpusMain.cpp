// Runs one fuzz target once over every file of the folders (or files) it is given, in name
// order, so the seeds and the reproducers are checked by every build without libFuzzer.
//   fuzz_targets TARGET PATH...
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/fuzz/FuzzRoot.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const ish::fuzz::Target target = argc > 1 ? ish::fuzz::FindTarget(argv[1]) : nullptr;
  if (!target) {
    std::fprintf(stderr, "usage: %s TARGET PATH...  (targets: %s)\n", argv[0], ish::fuzz::TargetNames().c_str());
    return 2;
  }
  std::vector<fs::path> files;
  for (int i = 2; i < argc; ++i) {
    const fs::path p = argv[i];
    if (fs::is_directory(p)) {
      for (const fs::directory_entry& e : fs::recursive_directory_iterator(p))
        if (e.is_regular_file()) files.push_back(e.path());
    } else if (fs::is_regular_file(p)) {
      files.push_back(p);
    } else {
      std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
      return 2;
    }
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    std::fprintf(stderr, "%s\n", f.string().c_str());
    target(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
  std::printf("%zu inputs ran\n", files.size());
  return files.empty() ? 1 : 0;
}
