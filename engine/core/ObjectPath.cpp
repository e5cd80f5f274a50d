/*
 * Breaks an object path into its names and finds the object one name stands for in a list, by
 * exact name and then by position among equals.
 */
#include "engine/core/ObjectPath.h"

#include "engine/core/GameObject.h"

namespace ish::objpath {

namespace {
// "Name[2]" -> ("Name", 2)
std::pair<std::string, int> SplitIndex(const std::string& seg) {
  if (!seg.empty() && seg.back() == ']') {
    size_t open = seg.rfind('[');
    if (open != std::string::npos) {
      try {
        // stoi throws on "[]" or "[x]"; the segment is then taken whole as a plain name with index
        // 0.
        return {seg.substr(0, open), std::stoi(seg.substr(open + 1, seg.size() - open - 2))};
      } catch (...) {
      }
    }
  }
  return {seg, 0};
}
}  // namespace

std::vector<std::string> Segments(const std::string& path) {
  std::vector<std::string> segs;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!seg.empty()) segs.push_back(seg);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return segs;
}

GameObject* Pick(const std::vector<std::unique_ptr<GameObject>>& list, const std::string& segment, int& seen) {
  auto [name, k] = SplitIndex(segment);
  for (auto& g : list) {
    if (g->name != name) continue;
    // With k = 2 and seen at 1 on entry, the second match in this list is taken.
    if (seen++ == k) return g.get();
  }
  return nullptr;
}

}  // namespace ish::objpath
