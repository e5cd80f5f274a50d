#pragma once
// Object paths: "/Root/Child/Name", where "Name[k]" picks the k-th (0-based) of siblings that
// share a name. One reader for the engine's lookups and the scene loader's references.
#include <memory>
#include <string>
#include <vector>

namespace ish {

class GameObject;

namespace objpath {
// The names between the slashes, empty ones dropped.
std::vector<std::string> Segments(const std::string& path);
// The object `segment` names in `list`; `seen` counts earlier same-named objects, so a count
// can run on across several lists (the roots of several scenes).
GameObject* Pick(const std::vector<std::unique_ptr<GameObject>>& list, const std::string& segment, int& seen);
}  // namespace objpath

}  // namespace ish
